/*
 * Entry point: passes the command line to RunDorvane and returns its exit code.
 */
#include "shell/ui/DorvaneProgram.h"

int main(int argc, char* argv[]) {
    return RunDorvane(argc, argv);
}
