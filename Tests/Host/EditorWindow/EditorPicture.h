#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// Pictures of the editor compared with a kept reference inside a mask of its stable regions, and the
// mask made from runs that differ only where the editor draws text.
namespace EditorPicture
{
// 8-bit RGBA, rows top first.
struct SRgba
{
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // 0xAARRGGBB
    [[nodiscard]] bool Empty() const { return pixels.empty(); }
    [[nodiscard]] uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
};
[[nodiscard]] SRgba Read(const std::filesystem::path& path);
bool Write(const std::filesystem::path& path, const SRgba& picture);

// Where the mask is white the pictures are compared.
[[nodiscard]] inline bool IsCompared(uint32_t maskPixel)
{
    return (maskPixel & 0xFFFFFFu) != 0;
}

// The mask of the pixels that every run left alike, less `margin` pixels around each that one of
// them changed: the runs differ only in how the text is drawn, so the rest is stable. Empty when the
// runs' sizes differ.
[[nodiscard]] SRgba MakeMask(const std::vector<SRgba>& runs, int margin);

// The pixels inside the mask where the two pictures differ, and a picture of them: the reference
// greyed, each difference red.
struct SComparison
{
    int differences = 0;
    std::string first;
    SRgba picture;
};
[[nodiscard]] SComparison Compare(const SRgba& shown, const SRgba& reference, const SRgba& mask);
// Keeps the picture shown, the reference and their difference in a folder of that name beside the
// test's output (its working folder); the folder.
std::filesystem::path KeepComparison(const std::string& folder, const SRgba& shown, const SRgba& reference,
                                     const SComparison& comparison);
// A mask that compares every pixel.
[[nodiscard]] SRgba WholeMask(int width, int height);

// Where a picture holds a smaller one: the top left corners at which every fully opaque pixel of
// the part equals the picture's. `limit` bounds the answers.
struct SPlace
{
    int x = 0;
    int y = 0;
};
[[nodiscard]] std::vector<SPlace> FindPart(const SRgba& picture, const SRgba& part, size_t limit = 16);
// One frame of a picture whose frames are stacked top to bottom.
[[nodiscard]] SRgba Frame(const SRgba& strip, int frames, int index);
} // namespace EditorPicture
