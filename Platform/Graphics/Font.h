#pragma once

#include "Platform/Runtime/Runtime.h"

#include <string>

// Native fonts: instances of the run-time class "NSFont", retained and released through the object
// run time (Platform::Runtime::Retain / Release). Families are matched by fontconfig; the family a
// font reports is the one it chose. Sizes are in points, and a point is one unit of user space.
namespace Platform::Graphics
{
using Font = Runtime::Object;

inline constexpr unsigned kFontTraitItalic = 1u << 0;
inline constexpr unsigned kFontTraitBold = 1u << 1;

// A size of 0 or less asks for the default size.
inline constexpr double kDefaultFontSize = 12.0;
// The system interface font: fontconfig's "Sans" at 13 points (a description height of 17 pixels).
inline constexpr const char* kSystemFontFamily = "Sans";
inline constexpr double kSystemFontSize = 13.0;

// The registered class of native fonts, registered on first use.
[[nodiscard]] Runtime::Class* FontClass();

// A font of the family nearest to the name (UTF-8), at the size; null for a null or malformed name.
[[nodiscard]] Font* CreateFont(const char* family, double pointSize);
// A copy whose traits in `mask` are set as in `traits` (bold, italic); null for a null font.
[[nodiscard]] Font* CreateFontCopyWithTraits(const Font* font, unsigned traits, unsigned mask);
// The system interface font at the size (kSystemFontSize for 0 or less).
[[nodiscard]] Font* CreateSystemFont(double pointSize);

// Makes the faces of a TrueType or OpenType file available by family name to the fonts created
// afterwards in this process. False, and nothing registered, when the file holds no face fontconfig
// can read: a folder, a FIFO or anything else that is no regular file is refused unread. A file is
// kept by the file it is: registering it again, under any spelling of its path, keeps one registration.
[[nodiscard]] bool RegisterFontFile(const char* path);
// Takes the faces of a registered file away again, under any spelling of its path (a file removed since
// under its resolved path only); nothing for a file not registered.
void UnregisterFontFile(const char* path);

// Between the two (they nest), files registered and unregistered are applied together: fontconfig's
// application faces are rebuilt once for every file taken away, and the text layout is told of the
// change once, at the end. A text laid out or a font made meanwhile is told of what changed first, so
// that a file registered in a batch serves at once. Outside a batch each file applies on its own.
void BeginFontFileBatch();
void EndFontFileBatch();

// How many times the text layout was told that the faces on offer changed: each makes every font be
// matched and every text shaped again.
[[nodiscard]] unsigned FontGeneration();

// Read-back; empty, 0 and 0 for null or for an object that is not a font.
[[nodiscard]] std::string CopyFontFamilyName(const Font* font);
[[nodiscard]] double GetFontSize(const Font* font);
[[nodiscard]] unsigned GetFontTraits(const Font* font);
} // namespace Platform::Graphics
