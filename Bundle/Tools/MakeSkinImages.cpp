// Draws the pictures of the factory skin: make-skin-images SKINS-FOLDER [SKIN-FILE]... The build runs
// it whenever it remakes the bundle's data folder, on the folder's own Skins/, after the copy of the
// skins; then every image that a given skin file names must be there, or the build fails.

#include "Bundle/Tools/SkinImages.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: %s SKINS-FOLDER [SKIN-FILE]...\n", argv[0]);
        return 2;
    }
    std::string error;
    if (!BundleTools::WriteSkinImages(argv[1], error))
    {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.c_str());
        return 1;
    }
    int status = 0;
    for (int i = 2; i < argc; ++i)
        if (!BundleTools::CheckSkinImages(argv[i], error))
        {
            std::fprintf(stderr, "%s: %s\n", argv[0], error.c_str());
            status = 1;
        }
    return status;
}
