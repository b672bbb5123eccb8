#pragma once

class QWidget;

namespace zixue::exercise {

// Creates the listening exercise page TntFormExercise, hidden.
QWidget* createExercisePage();

} // namespace zixue::exercise
