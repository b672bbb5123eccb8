#include "exercise/exercise_page.h"

#include <QWidget>

namespace zixue::exercise {

QWidget* createExercisePage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TntFormExercise"));
    page->setFixedSize(603, 414);
    return page;
}

} // namespace zixue::exercise
