/*
 * Passes the arguments to the shell's runner and returns its exit code.
 */
#include "shell/application.h"

int main(int argc, char** argv) { return zixue::runApplication(argc, argv); }
