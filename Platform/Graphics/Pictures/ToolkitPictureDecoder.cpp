// The platform's pictures module: the decoder of the picture formats besides PNG on the toolkit's
// image library, loaded on first use so that a run that decodes no such picture loads none of it.

#include "Platform/Graphics/PictureDecoder.h"
#include "Platform/Graphics/PictureHeader.h"
#include "Platform/Runtime/RegularFile.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace Platform::Graphics
{
namespace
{
struct SSizeCheck
{
    int maxPixels;
    int maxSide;
    bool refused = false;
    // The rows the loader has written so far, once the size is known.
    std::vector<bool> rowsWritten;
};

// The size the file declares, before the loader allocates anything: a size set to nothing makes
// every loader stop with an error there.
void OnSizePrepared(GdkPixbufLoader* loader, gint width, gint height, gpointer data)
{
    auto* check = static_cast<SSizeCheck*>(data);
    if (width < 1 || height < 1 || width > check->maxSide || height > check->maxSide ||
        int64_t{width} * height > check->maxPixels)
    {
        check->refused = true;
        gdk_pixbuf_loader_set_size(loader, 0, 0);
        return;
    }
    check->rowsWritten.assign(std::size_t(height), false);
}

void OnAreaUpdated(GdkPixbufLoader*, gint, gint y, gint, gint height, gpointer data)
{
    std::vector<bool>& rows = static_cast<SSizeCheck*>(data)->rowsWritten;
    for (gint row = std::max(y, 0); row < y + height && std::size_t(row) < rows.size(); ++row)
        rows[std::size_t(row)] = true;
}

// Some loaders (BMP) end a file cut short without an error, their pixel memory left as it was
// allocated: a picture is whole only when each of its rows was written. A GIF's frame may cover
// part of the picture only, and its loader reports a cut itself.
bool EveryRowWritten(const SSizeCheck& check, const char* type)
{
    return std::strcmp(type, "gif") == 0 ||
           std::find(check.rowsWritten.begin(), check.rowsWritten.end(), false) == check.rowsWritten.end();
}

// Copies the toolkit's unpremultiplied red, green, blue (and alpha) bytes; true when some pixel is
// not opaque.
bool CopyPixels(const GdkPixbuf* pixbuf, uint8_t* out)
{
    const int width = gdk_pixbuf_get_width(pixbuf);
    const int height = gdk_pixbuf_get_height(pixbuf);
    const int channels = gdk_pixbuf_get_n_channels(pixbuf);
    const bool alpha = gdk_pixbuf_get_has_alpha(pixbuf) != FALSE;
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    const guint8* pixels = gdk_pixbuf_read_pixels(pixbuf);
    bool transparent = false;
    for (int y = 0; y < height; ++y)
    {
        const guint8* in = pixels + std::size_t(y) * stride;
        uint8_t* row = out + std::size_t(y) * width * 4;
        for (int x = 0; x < width; ++x, in += channels)
        {
            const uint32_t a = alpha ? in[3] : 255;
            row[x * 4 + 0] = static_cast<uint8_t>(in[2] * a / 255);
            row[x * 4 + 1] = static_cast<uint8_t>(in[1] * a / 255);
            row[x * 4 + 2] = static_cast<uint8_t>(in[0] * a / 255);
            row[x * 4 + 3] = static_cast<uint8_t>(a);
            transparent = transparent || a != 255;
        }
    }
    return transparent;
}

bool IsPlainRgb(const GdkPixbuf* pixbuf)
{
    const int channels = gdk_pixbuf_get_n_channels(pixbuf);
    const bool alpha = gdk_pixbuf_get_has_alpha(pixbuf) != FALSE;
    return gdk_pixbuf_get_colorspace(pixbuf) == GDK_COLORSPACE_RGB && gdk_pixbuf_get_bits_per_sample(pixbuf) == 8 &&
           channels == (alpha ? 4 : 3) && gdk_pixbuf_get_rowstride(pixbuf) >= gdk_pixbuf_get_width(pixbuf) * channels;
}

bool DecodeWithToolkit(const char* path, int maxPixels, int maxSide, PicturePixelsProvider provide,
                       void* providerContext, bool* transparent)
{
    if (transparent != nullptr)
        *transparent = false;
    if (path == nullptr || provide == nullptr)
        return false;
    // Room for the largest picture within the limits, uncompressed, and its headers.
    // A skin names its pictures freely: only a regular file is read, never a folder or a FIFO that
    // would keep the editor waiting for a writer.
    std::string file;
    std::string reason;
    if (!Runtime::ReadRegularFile(path, std::size_t(maxPixels) * 4 + (1u << 20), file, reason))
        return false;
    const auto* bytes = reinterpret_cast<const uint8_t*>(file.data());
    const std::size_t size = file.size();
    // Every field the toolkit's loader allocates by is checked before it sees a byte.
    const SPictureHeader header = ReadPictureHeader(bytes, size, size, maxPixels, maxSide);
    const char* type = header.refusal == nullptr ? header.format : nullptr;
    GdkPixbufLoader* loader = type != nullptr ? gdk_pixbuf_loader_new_with_type(type, nullptr) : nullptr;
    if (loader == nullptr)
        return false;
    SSizeCheck check{maxPixels, maxSide, false, {}};
    g_signal_connect(loader, "size-prepared", G_CALLBACK(OnSizePrepared), &check);
    g_signal_connect(loader, "area-updated", G_CALLBACK(OnAreaUpdated), &check);
    const bool fed = gdk_pixbuf_loader_write(loader, bytes, size, nullptr) && !check.refused;
    // Closed in every case, also after an error: a loader dropped open complains. A picture cut short
    // is an error of the close.
    const bool closed = gdk_pixbuf_loader_close(loader, nullptr) != FALSE;
    bool decoded = false;
    GdkPixbuf* pixbuf = fed && closed && !check.refused && EveryRowWritten(check, type)
                            ? gdk_pixbuf_loader_get_pixbuf(loader)
                            : nullptr;
    if (pixbuf != nullptr && IsPlainRgb(pixbuf))
    {
        const int width = gdk_pixbuf_get_width(pixbuf);
        const int height = gdk_pixbuf_get_height(pixbuf);
        if (std::size_t(height) == check.rowsWritten.size() && width >= 1 && height >= 1 && width <= maxSide && height <= maxSide && int64_t{width} * height <= maxPixels)
        {
            if (uint8_t* out = provide(providerContext, width, height))
            {
                const bool anyTransparent = CopyPixels(pixbuf, out);
                if (transparent != nullptr)
                    *transparent = anyTransparent;
                decoded = true;
            }
        }
    }
    g_object_unref(loader);
    return decoded;
}
} // namespace
} // namespace Platform::Graphics

// The module's entry, as Platform/Graphics/PictureDecoder.h describes it.
extern "C" __attribute__((visibility("default"))) bool OrvakDecodePictureFile(
    const char* path, int maxPixels, int maxSide, Platform::Graphics::PicturePixelsProvider provide,
    void* providerContext, bool* transparent)
{
    return Platform::Graphics::DecodeWithToolkit(path, maxPixels, maxSide, provide, providerContext, transparent);
}
