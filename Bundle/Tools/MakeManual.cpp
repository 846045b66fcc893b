// Makes the user manual: make-manual SOURCE-TEXT OUTPUT-PDF. The build runs it whenever it remakes
// the bundle's data folder.

#include "Bundle/Tools/ManualPdf.h"
#include "Bundle/Tools/ManualSource.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: %s SOURCE-TEXT OUTPUT-PDF\n", argv[0]);
        return 2;
    }
    std::vector<BundleTools::SManualBlock> blocks;
    std::string error;
    if (!BundleTools::ReadManualSource(argv[1], blocks, error) || !BundleTools::WriteManualPdf(blocks, argv[2], error))
    {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.c_str());
        std::remove(argv[2]);
        return 1;
    }
    return 0;
}
