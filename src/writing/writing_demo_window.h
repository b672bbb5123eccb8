#pragma once

#include <QWidget>

namespace zixue {

// The small stand-alone writing demo window a lesson page pops up at the mouse.
class TTntForm_writtingdemo final : public QWidget
{
    Q_OBJECT
public:
    explicit TTntForm_writtingdemo(QWidget* parent = nullptr);
};

} // namespace zixue
