#pragma once

namespace zixue {

// Registers the course content compiled into the library (":/content/..."). Safe to call often.
void ensureContentResources();

} // namespace zixue
