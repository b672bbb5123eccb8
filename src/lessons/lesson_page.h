#pragma once

#include "lessons/lesson_content.h"

#include <QWidget>
#include <optional>

class QMenu;
class QTabWidget;

namespace zixue::lessons {

// The page of one of units 2 to 20 ("TntForm02" ... "TntForm20"): three tabs, each a scroll box
// of items laid out from the unit's content. A unit not yet written shows its title only.
class LessonPage final : public QWidget
{
    Q_OBJECT
public:
    LessonPage(int unit, const std::optional<LessonUnit>& content, QWidget* parent = nullptr);

    int unit() const { return m_unit; }
    // The scroll box names of a unit's three tabs.
    static QStringList scrollBoxNames(int unit);

private:
    int m_unit;
    QTabWidget* m_tabs;
    QMenu* m_popup;
};

} // namespace zixue::lessons
