#pragma once

#include <QString>

class QWidget;

namespace zixue::lessons {

// Creates the lesson page of a unit by its form name ("TntForm01" to "TntForm20"), hidden.
QWidget* createLessonPage(const QString& formName);

} // namespace zixue::lessons
