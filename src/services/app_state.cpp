/*
 * Holds the process-wide quitting flag behind a getter and setter.
 */
#include "services/app_state.h"

namespace zixue {
namespace {
bool g_quitting = false;
}

bool isQuitting() { return g_quitting; }
void setQuitting(bool quitting) { g_quitting = quitting; }

} // namespace zixue
