// The stand-in host's entry point; the run itself lives in the host library, where tests reach it.

#include "Host/HostWindow.h"

#include <iostream>
#include <string>
#include <utility>
#include <vector>

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0));
    return Host::RunHostProgram(std::move(args), std::cout, std::cerr);
}
