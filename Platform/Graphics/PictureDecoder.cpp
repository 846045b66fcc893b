#include "Platform/Graphics/PictureDecoder.h"

#include "Platform/Runtime/PlatformModule.h"

#include <string>

namespace Platform::Graphics
{
bool DecodePictureFile(const char* path, int maxPixels, int maxSide, PicturePixelsProvider provide,
                       void* providerContext, bool* transparent)
{
    if (transparent != nullptr)
        *transparent = false;
    // The toolkit's image library (and the libraries under it) lies in a module of the platform,
    // loaded by the first picture of such a format.
    using Entry = bool (*)(const char*, int, int, PicturePixelsProvider, void*, bool*);
    std::string reason;
    const auto decode = reinterpret_cast<Entry>(Runtime::FindPlatformModuleEntry("pictures", "OrvakDecodePictureFile", reason));
    return decode != nullptr && decode(path, maxPixels, maxSide, provide, providerContext, transparent);
}
} // namespace Platform::Graphics
