#pragma once

namespace zixue {

// Set once the main window is closing: every wait, clip list and animation then returns at once so
// the program ends promptly even from inside nested handlers.
bool isQuitting();
void setQuitting(bool quitting);

} // namespace zixue
