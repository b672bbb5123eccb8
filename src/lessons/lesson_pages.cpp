#include "lessons/lesson_pages.h"

#include <QWidget>

namespace zixue::lessons {

QWidget* createLessonPage(const QString& formName)
{
    auto* page = new QWidget;
    page->setObjectName(formName);
    page->setFixedSize(592, 419);
    return page;
}

} // namespace zixue::lessons
