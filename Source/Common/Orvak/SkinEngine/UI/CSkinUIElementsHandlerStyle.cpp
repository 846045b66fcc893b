// The elements handler's style: fonts and text colours that cascade from an element to its content.

#include "Orvak/Containers/CNamedAttributes.h"
#include "Orvak/Core/CCharString.h"
#include "Orvak/CoreUtilities/CMemMessageLog.h"
#include "Orvak/Graphics/CFont.h"
#include "Orvak/Graphics/CFontManager.h"
#include "Orvak/SkinEngine/UI/CGUISkinData.h"
#include "Orvak/SkinEngine/UI/CSkinBudget.h"
#include "Orvak/SkinEngine/UI/CSkinUIElementsHandler.h"
#include "Platform/Runtime/RegularFile.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

namespace Orvak::SkinEngine
{
namespace
{
using Containers::CNamedAttributes;

// Turns font and colour attributes into a style that elements inherit, and loads the font files a
// skin names. m_fonts and m_textColors act as stacks over m_baseState: PushStyleState copies what
// is current, lets ReadFontAttributes change the copy and pushes the result, so an element's
// changes stay off the entry below. Lookups read from the top and fall back to the base state,
// whose font is filled from the system's default on first access. OnLoadFontOpen stands apart from
// the stacks and asks the skin's budget before it touches a file.
constexpr int kWeightNormal = 400;
constexpr int kWeightBold = 700;

// Sizes come from untrusted skins: products and sums saturate instead of overflowing.
int SaturatedSize(int64_t value)
{
    if (value > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

int PercentOf(int size, int percent)
{
    // The product is made in 64 bits, so two large ints cannot overflow before the division. The
    // division drops the fraction: 150 percent of 13 is 1950 / 100, which gives 19.
    return SaturatedSize(int64_t{size} * percent / 100);
}

bool HasChar(const char* text, char c)
{
    return std::strchr(text, c) != nullptr;
}

bool IsRelative(const char* text)
{
    // A sign anywhere in the text counts, so "-3" is a change of minus three and not a negative
    // size.
    return HasChar(text, '+') || HasChar(text, '-');
}

// The decimal integer at the start of the attribute's text; false when it is absent or starts with none.
bool ReadSize(const Containers::IConstNamedAttributes& attributes, const char* name, const char*& text, int& value)
{
    text = attributes.GetValue(name);
    // The text is handed back as well as the number because callers still look in it for '%' and
    // signs. When the attribute is absent, ParseInt is not reached and the value stays as it was.
    return text != nullptr && Core::CCharString::ParseInt(text, value, 10) > 0;
}

// "font_height" and "font_width": a percentage of the inherited size, then relative to it.
int RelativeSize(const char* text, int value, int inherited)
{
    // The percentage is resolved before the sign is looked at, so both can apply: with 20
    // inherited, "+10%" becomes 2 and then 22, and "50%" gives 10. This differs from "font_size",
    // where a signed percentage adds plain pixels.
    if (HasChar(text, '%'))
        value = PercentOf(inherited, value);
    if (IsRelative(text))
        value = SaturatedSize(int64_t{inherited} + value);
    return value;
}

uint32_t Pack(const CNamedAttributes::SColor& color)
{
    // Red sits in the lowest byte: red 0x11, green 0x22 and blue 0x33 pack to 0x332211. Each
    // channel is widened before its shift, and the top byte stays zero.
    return uint32_t{color.red} | uint32_t{color.green} << 8 | uint32_t{color.blue} << 16;
}

// The inverse of Pack; bits above the lowest 24 are dropped.
CNamedAttributes::SColor Unpack(uint32_t color)
{
    CNamedAttributes::SColor result;
    result.red = static_cast<uint8_t>(color & 0xFF);
    result.green = static_cast<uint8_t>(color >> 8 & 0xFF);
    result.blue = static_cast<uint8_t>(color >> 16 & 0xFF);
    return result;
}
} // namespace

CSkinUIElementsHandler::CHandlerState::CHandlerState() : m_baseFont(&Graphics::CFontManager::GetInstance()) {}

// Runs its body once per state and is const so that reading the font can trigger it. Weight and
// underline are forced to plain values, while the rest of the system's description is kept.
void CSkinUIElementsHandler::CHandlerState::TakeSystemFont() const
{
    if (m_systemFontTaken)
        return;
    m_baseFont.Assign(Graphics::CFont::GetDefaultFontDescription());
    m_baseFont.SetWeight(kWeightNormal);
    m_baseFont.SetUnderline(false);
    m_systemFontTaken = true;
}

Graphics::CSharedFont& CSkinUIElementsHandler::CHandlerState::BaseFont()
{
    // The system font is taken before the reference goes out; taken later, it would overwrite
    // whatever the caller had changed through it.
    TakeSystemFont();
    return m_baseFont;
}

const Graphics::CSharedFont& CSkinUIElementsHandler::CHandlerState::BaseFont() const
{
    TakeSystemFont();
    return m_baseFont;
}

// Copies field by field, so a field added to the state must be added here too or it keeps its old
// value.
CSkinUIElementsHandler::CHandlerState&
CSkinUIElementsHandler::CHandlerState::operator=(const CHandlerState& other)
{
    if (this == &other)
        return *this;
    defaultParentCell = other.defaultParentCell;
    cellPlace = other.cellPlace;
    defaultTable = other.defaultTable;
    tablePlace = other.tablePlace;
    defaultNativeParent = other.defaultNativeParent;
    defaultLightParent = other.defaultLightParent;
    stackingLightParent = other.stackingLightParent;
    nativePlace = other.nativePlace;
    lastPlacedLightWidget = other.lastPlacedLightWidget;
    lightPlace = other.lightPlace;
    default3DParent = other.default3DParent;
    m_baseFont.Assign(other.m_baseFont);
    // The flag travels with the font. If the other state has not read the system font yet, this
    // one becomes unread as well and fetches it on its next access.
    m_systemFontTaken = other.m_systemFontTaken;
    baseTextColor = other.baseTextColor;
    lightMode = other.lightMode;
    return *this;
}

const Graphics::CSharedFont& CSkinUIElementsHandler::CurrentFont() const
{
    // Entries pushed without a font of their own leave the one below them current.
    for (auto it = m_fonts.rbegin(); it != m_fonts.rend(); ++it)
        if (*it != nullptr)
            return **it;
    return m_baseState.BaseFont();
}

Graphics::CSharedFont& CSkinUIElementsHandler::GetCurrentFont()
{
    // The cast is sound because this overload runs on a non-const handler. Changes made through
    // the result alter the current entry itself, or the base font, and so whatever inherits from
    // it later.
    return const_cast<Graphics::CSharedFont&>(CurrentFont());
}

uint32_t CSkinUIElementsHandler::GetCurrentTextColor() const
{
    // Unlike fonts, the top colour is taken as it is, with no search for a lower entry.
    return m_textColors.empty() ? m_baseState.baseTextColor : m_textColors.back();
}

void CSkinUIElementsHandler::PushStyleState(const Attributes& attributes)
{
    // Only the description is copied: the native font is made on first use, so groups cost none.
    auto font = std::make_unique<Graphics::CSharedFont>(GetCurrentFont());
    ReadFontAttributes(*font, attributes);
    // The current colour is the default and is read before the push, while the enclosing element's
    // entry is still on top.
    const CNamedAttributes::SColor color =
        CNamedAttributes::GetColorValue(attributes, "text_color", Unpack(GetCurrentTextColor()));
    // The font is released to PushStyle, so this method no longer owns it after the call.
    PushStyle(font.release(), Pack(color));
}

// The description arrives holding the inherited values, and an absent attribute leaves its part
// alone. Order matters: "font_height" and "font_width" work on what "font_size" has just set. From
// a height of 20, "font_size" of "50%" gives 10, and "font_height" of "+4" then gives 14.
void CSkinUIElementsHandler::ReadFontAttributes(Graphics::IFontDescription& description, const Attributes& attributes)
{
    if (const char* face = attributes.GetValue("font_face"))
        description.SetFaceName(face);

    const char* text = nullptr;
    int value = 0;
    if (ReadSize(attributes, "font_size", text, value))
    {
        const int height = description.GetHeight();
        const int width = description.GetWidth();
        int newHeight = value;
        // A plain size resets the width to 0, as does a signed one; only an unsigned percentage
        // scales the width along with the height.
        int newWidth = 0;
        if (HasChar(text, '%'))
        {
            newHeight = PercentOf(height, value);
            newWidth = PercentOf(width, value);
        }
        if (IsRelative(text))
        {
            // A relative size adds pixels: "+10%" adds 10, and never makes the font smaller than nothing.
            newHeight = SaturatedSize(int64_t{height} + value);
            if (newHeight <= 0)
                newHeight = 0;
            newWidth = 0;
        }
        description.SetHeight(newHeight);
        description.SetWidth(newWidth);
    }
    if (ReadSize(attributes, "font_height", text, value))
        description.SetHeight(RelativeSize(text, value, description.GetHeight()));
    if (ReadSize(attributes, "font_width", text, value))
        description.SetWidth(RelativeSize(text, value, description.GetWidth()));

    if (CNamedAttributes::ValueEquals(attributes, "font_weight", "bold"))
        description.SetWeight(kWeightBold);
    else if (CNamedAttributes::ValueEquals(attributes, "font_weight", "normal"))
        description.SetWeight(kWeightNormal);
    if (CNamedAttributes::ValueEquals(attributes, "text_decoration", "underline"))
        description.SetUnderline(true);
    else if (CNamedAttributes::ValueEquals(attributes, "text_decoration", "none"))
        description.SetUnderline(false);
    if (CNamedAttributes::ValueEquals(attributes, "font_style", "italic"))
        description.SetItalic(true);
    else if (CNamedAttributes::ValueEquals(attributes, "font_style", "normal"))
        description.SetItalic(false);
    struct SQuality
    {
        const char* text;
        int quality;
    };
    static const SQuality qualities[] = {{"cleartype", 2}, {"anti_alias", 1}, {"no_anti_alias", 3}, {"default", 0}};
    // A value outside the table, or no attribute, keeps the inherited quality.
    for (const SQuality& entry : qualities)
        if (CNamedAttributes::ValueEquals(attributes, "font_quality", entry.text))
        {
            description.SetQuality(entry.quality);
            break;
        }
    // The presence check protects an inherited escapement, which the reader's default of 0 would
    // otherwise replace.
    if (attributes.GetValue("font_escapement") != nullptr)
        description.SetEscapement(CNamedAttributes::GetFloatValue(attributes, "font_escapement", 0.0f));
}

void CSkinUIElementsHandler::SetFontFilesLimit(int limit)
{
    m_skinData.GetBudget().SetFontFilesLimit(limit);
}

// False means a missing path or a failed load. A file already known or past the limit returns
// true, since skipping it does not fail the element.
bool CSkinUIElementsHandler::OnLoadFontOpen(const Attributes& attributes)
{
    std::unique_ptr<char[]> path(m_parser->GetFilePathAttribute(attributes, "file", nullptr, nullptr));
    if (path == nullptr)
    {
        if (m_log != nullptr)
            m_log->Log(Core::IMessageLog::kError, "Cannot load font. \"file\" attribute missing.", 0);
        return false;
    }
    // A font is kept by the file it is: another spelling of a file the skin loaded adds nothing.
    std::string file;
    std::string reason;
    // If the path cannot be resolved, the spelling from the skin serves as the file's identity and
    // is what gets loaded.
    if (!Platform::Runtime::ResolveRegularFilePath(path.get(), file, reason))
        file = path.get();
    CSkinBudget& budget = m_skinData.GetBudget();
    // Each file's faces cost every later match a look: a skin, its items included, offers a bounded
    // number of them.
    switch (budget.TakeFontFile(file))
    {
    case CSkinBudget::EFontFile::kKnown:
        return true;
    case CSkinBudget::EFontFile::kPastBound:
        if (CoreUtilities::CMemMessageLog* log = SkinReportLog())
        {
            const std::string message = std::string("Font file \"") + path.get() +
                                        "\" left out: a skin loads at most " +
                                        std::to_string(budget.GetFontFilesLimit()) + " font files.";
            log->Log(Core::IMessageLog::kWarning, message.c_str(), 0);
        }
        return true;
    case CSkinBudget::EFontFile::kNew:
        break;
    }
    // The unload must come before the load; the other way round it would withdraw the font just
    // loaded.
    Graphics::UnloadFontFile(file.c_str());
    const bool loaded = Graphics::LoadFontFile(file.c_str());
    // Kept whatever the outcome, with the skin rather than the item: the skin data withdraws every kept
    // file when the skin unloads.
    (m_parentSkinData != nullptr ? *m_parentSkinData : m_skinData).AddFontFile(file.c_str());
    if (!loaded && m_log != nullptr)
    {
        Core::CCharString message("Could not load font ");
        message.Append(path.get(), true);
        m_log->Log(Core::IMessageLog::kError, message.GetString(), 0);
    }
    return loaded;
}
} // namespace Orvak::SkinEngine
