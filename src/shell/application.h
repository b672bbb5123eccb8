#pragma once

namespace zixue {

// Start-up in its fixed order, then the event loop; returns the exit status.
int runApplication(int& argc, char** argv);

} // namespace zixue
