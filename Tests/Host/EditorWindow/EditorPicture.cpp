/*
 * Turns PNG files into pictures of packed 0xAARRGGBB pixels and back, and compares such pictures
 * pixel by pixel. Several runs' pictures go through MakeMask to give a mask, or WholeMask makes
 * one that is white throughout; Compare then counts the differences that mask lets through, and
 * KeepComparison writes the result to disk. FindPart and Frame work apart from that path, one
 * searching a picture and the other cutting a strip. The functions share no state besides
 * constants, and several report unusable input by an empty result, so callers have to check for
 * it.
 */
#include "Host/EditorWindow/EditorPicture.h"

#include "Support/PngFile.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace EditorPicture
{
namespace
{
constexpr uint32_t kOpaque = 0xFF000000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kRed = 0xFFFF0000u;

bool SameSize(const SRgba& a, const SRgba& b)
{
    return a.width == b.width && a.height == b.height;
}

// A quarter of the pixel's brightness, so that the differences stand out on it.
uint32_t Greyed(uint32_t pixel)
{
    // Dividing the sum of three channels by 12 takes their mean and then a quarter of it: white
    // gives 765 / 12 = 63, so no grey comes near the full red of a difference.
    const uint32_t level = (((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF)) / 12;
    return kOpaque | level << 16 | level << 8 | level;
}
} // namespace

SRgba Read(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    const OrvakTest::SRgbaPicture decoded = OrvakTest::DecodePng(bytes);
    SRgba picture{decoded.width, decoded.height, {}};
    picture.pixels.reserve(static_cast<size_t>(decoded.width * decoded.height));
    for (int y = 0; y < decoded.height; ++y)
    {
        for (int x = 0; x < decoded.width; ++x)
            picture.pixels.push_back(decoded.At(x, y));
    }
    return picture;
}

bool Write(const std::filesystem::path& path, const SRgba& picture)
{
    std::vector<uint8_t> bytes;
    bytes.reserve(picture.pixels.size() * 4);
    for (const uint32_t pixel : picture.pixels)
    {
        // Shifts pick the channels out as R, G, B, A, so the byte order written does not depend on
        // the machine's own.
        bytes.push_back(static_cast<uint8_t>(pixel >> 16));
        bytes.push_back(static_cast<uint8_t>(pixel >> 8));
        bytes.push_back(static_cast<uint8_t>(pixel));
        bytes.push_back(static_cast<uint8_t>(pixel >> 24));
    }
    return OrvakTest::WritePng(path.string(), picture.width, picture.height, bytes, 4);
}

SRgba MakeMask(const std::vector<SRgba>& runs, int margin)
{
    if (runs.empty())
        return {};
    const SRgba& first = runs.front();
    for (const SRgba& run : runs)
    {
        // The first run is checked against itself too, which catches the case where it has no
        // pixels.
        if (!SameSize(run, first) || run.Empty())
            return {};
    }
    SRgba mask{first.width, first.height, std::vector<uint32_t>(first.pixels.size(), kWhite)};
    for (int y = 0; y < first.height; ++y)
    {
        for (int x = 0; x < first.width; ++x)
        {
            // Whole pixels are compared, alpha included. A single run is always alike to itself
            // and gives a mask that is white throughout.
            const bool alike = std::all_of(runs.begin(), runs.end(),
                                           [&](const SRgba& run) { return run.At(x, y) == first.At(x, y); });
            if (alike)
                continue;
            // The square is clamped to the picture: with margin 2 and x = 1, columns 0 to 3 turn
            // black. Only the runs are read to decide, never the mask, so blackened squares do not
            // spread further.
            for (int my = std::max(0, y - margin); my <= std::min(first.height - 1, y + margin); ++my)
            {
                for (int mx = std::max(0, x - margin); mx <= std::min(first.width - 1, x + margin); ++mx)
                    mask.pixels[static_cast<size_t>(my * first.width + mx)] = kBlack;
            }
        }
    }
    return mask;
}

SComparison Compare(const SRgba& shown, const SRgba& reference, const SRgba& mask)
{
    SComparison result;
    if (!SameSize(shown, reference) || !SameSize(mask, reference) || reference.Empty())
    {
        char text[128];
        std::snprintf(text, sizeof text, "sizes differ: shown %dx%d, reference %dx%d, mask %dx%d", shown.width,
                      shown.height, reference.width, reference.height, mask.width, mask.height);
        result.first = text;
        // At least 1, so that a mismatch counts as a difference even when the reference is empty;
        // the comparison's picture stays empty here.
        result.differences = std::max(1, reference.width * reference.height);
        return result;
    }
    result.picture = SRgba{reference.width, reference.height, {}};
    result.picture.pixels.reserve(reference.pixels.size());
    for (int y = 0; y < reference.height; ++y)
    {
        for (int x = 0; x < reference.width; ++x)
        {
            // Alpha is forced to opaque on both sides, so only the colours can differ.
            const uint32_t want = reference.At(x, y) | kOpaque;
            const uint32_t got = shown.At(x, y) | kOpaque;
            const bool differs = IsCompared(mask.At(x, y)) && want != got;
            result.picture.pixels.push_back(differs ? kRed : Greyed(want));
            // The post-increment counts each difference but lets only the first, in row order, go
            // on to write the text.
            if (!differs || result.differences++ > 0)
                continue;
            char text[96];
            std::snprintf(text, sizeof text, "first at %d,%d: shown %06X, reference %06X", x, y, got & 0xFFFFFFu,
                          want & 0xFFFFFFu);
            result.first = text;
        }
    }
    return result;
}

std::filesystem::path KeepComparison(const std::string& folder, const SRgba& shown, const SRgba& reference,
                                     const SComparison& comparison)
{
    const std::filesystem::path kept = std::filesystem::current_path() / folder;
    std::filesystem::create_directories(kept);
    Write(kept / "editor-shown.png", shown);
    Write(kept / "editor-reference.png", reference);
    Write(kept / "editor-difference.png", comparison.picture);
    return kept;
}

SRgba WholeMask(int width, int height)
{
    return SRgba{width, height, std::vector<uint32_t>(static_cast<size_t>(width * height), kWhite)};
}

std::vector<SPlace> FindPart(const SRgba& picture, const SRgba& part, size_t limit)
{
    std::vector<SPlace> found;
    std::vector<SPlace> opaque;
    std::vector<uint32_t> colours;
    for (int y = 0; y < part.height; ++y)
    {
        for (int x = 0; x < part.width; ++x)
        {
            if ((part.At(x, y) & kOpaque) == kOpaque)
            {
                opaque.push_back({x, y});
                colours.push_back(part.At(x, y));
            }
        }
    }
    // Without an opaque pixel the part would match at every place, so it is found nowhere.
    if (opaque.empty())
        return found;
    // A part larger than the picture never enters the loops. Places come top to bottom, then left
    // to right, and may overlap.
    for (int top = 0; top + part.height <= picture.height && found.size() < limit; ++top)
    {
        for (int left = 0; left + part.width <= picture.width && found.size() < limit; ++left)
        {
            size_t i = 0;
            // Stops at the first pixel that differs, so reaching the end of the list means a
            // match. The picture's alpha is ignored.
            while (i < opaque.size() && (picture.At(left + opaque[i].x, top + opaque[i].y) | kOpaque) == colours[i])
                ++i;
            if (i == opaque.size())
                found.push_back({left, top});
        }
    }
    return found;
}

SRgba Frame(const SRgba& strip, int frames, int index)
{
    // The test for frames <= 0 must come before the remainder, which would otherwise divide by
    // zero.
    if (frames <= 0 || index < 0 || index >= frames || strip.height % frames != 0)
        return {};
    const int height = strip.height / frames;
    // Rows lie one after another, so a frame is one unbroken stretch: in a strip 120 high with 4
    // frames, index 2 starts at row 60 and takes 30 rows.
    const auto begin = strip.pixels.begin() + static_cast<std::ptrdiff_t>(index * height * strip.width);
    return SRgba{strip.width, height, std::vector<uint32_t>(begin, begin + height * strip.width)};
}
} // namespace EditorPicture
