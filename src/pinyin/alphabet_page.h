#pragma once

#include <QWidget>

namespace zixue::pinyin {

// The pinyin alphabet page TntFormwpin: the 26 letters, 21 initials and 24 finals, each playing its
// clip from the pinyin folder and leaving PlayEnabled raised.
class TTntFormwpin final : public QWidget
{
    Q_OBJECT
public:
    explicit TTntFormwpin(QWidget* parent = nullptr);
};

} // namespace zixue::pinyin
