#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace zixue::MessageBox {

// Every message of the program goes through here so tests can capture it instead of a modal box.
void information(const QString& text);
// The uncaught-error box: the engine's own text under the application title.
void error(const QString& text);
// Yes/No question; true for Yes.
bool question(const QString& text);

using InformationHook = std::function<void(const QString& text)>;
// Replaces the modal boxes (information and error); an empty hook restores them.
void setHook(InformationHook hook);
// The answer the next question() gets without showing a box (tests).
void setNextAnswer(bool yes);

} // namespace zixue::MessageBox
