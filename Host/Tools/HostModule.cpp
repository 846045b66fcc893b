// The host's module: the whole run, entered by the program once its command line asks for one.

#include "Host/HostWindow.h"

#include <iostream>
#include <string>
#include <utility>
#include <vector>

extern "C" __attribute__((visibility("default"))) int OrvakRunHostProgram(int argc, char** argv)
{
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0));
    return Host::RunHostProgram(std::move(args), std::cout, std::cerr);
}
