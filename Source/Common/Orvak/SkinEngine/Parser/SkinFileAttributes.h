#pragma once

#include <cstring>

// How the attributes of a skin's elements lead to files. The elements read the files; the parser notes
// every file they may read as named by the skin (CSkinParser::IsFileAttribute), so that no program
// writes over one. Both take the names from here, so that what is noted is what may be read.
//
// A picture is named by a base attribute, or by the base with parts joined to it ("image_hover"). A
// joined picture without an attribute of its own is the file of a shorter join with the rest of the
// parts put before its extension ("knob_hover.png" beside image="knob.png"), read when it exists; so
// are each picture's masks (see CSkinParser::FindFilePathAttributeWithSuffixes).
namespace Orvak::SkinEngine::SkinFileAttributes
{
constexpr const char* kCursor = "cursor";

constexpr const char* kImage = "image";
constexpr const char* kThumbImage = "thumb_image";
constexpr const char* kBackgroundImage = "background_image";
constexpr const char* kPictureBases[] = {kImage, kThumbImage, kBackgroundImage};

// The states of pressable widgets and of thumbs, in the order they are read: the bars read the first
// four, the meters the first two. The normal state's empty part names the base itself.
constexpr const char* kStateParts[] = {"", "_disabled", "_hover", "_focus", "_pushed"};
// The bars' selected pictures: this part, then a state's.
constexpr const char* kSelectedPart = "_selected";
// The nine pieces of a frame, in the order they are read.
constexpr const char* kFramePieceParts[] = {"_top_left", "_top",         "_top_right", "_left",        "_center",
                                            "_right",    "_bottom_left", "_bottom",    "_bottom_right"};
// After any picture's parts: its transparency, and its hit mask (which falls back to the transparency's
// name when no file of its own is found).
constexpr const char* kMaskParts[] = {"_mask"};
constexpr const char* kMouseMaskParts[] = {"_mouse", "_mask"};

// A cursor is the system's when this stands anywhere in its path (the skin's folder stands in front
// of the value), followed by the cursor's name: it names no file.
constexpr const char* kSystemCursorPrefix = "system::";

// The name of the system cursor that a cursor's path names; null for a file's path.
inline const char* FindSystemCursorName(const char* path)
{
    const char* prefix = path != nullptr ? std::strstr(path, kSystemCursorPrefix) : nullptr;
    return prefix != nullptr ? prefix + std::strlen(kSystemCursorPrefix) : nullptr;
}
} // namespace Orvak::SkinEngine::SkinFileAttributes
