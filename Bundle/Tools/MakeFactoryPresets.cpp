// Writes the factory preset bank: make-factory-presets OUTPUT-FILE. The bank in Resources/ is this
// program's output, kept in the repository; a test writes it again and compares.

#include "Bundle/Tools/FactoryPresets.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s OUTPUT-FILE\n", argv[0]);
        return 2;
    }
    std::string error;
    if (!BundleTools::WriteFactoryPresets(argv[1], error))
    {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.c_str());
        return 1;
    }
    return 0;
}
