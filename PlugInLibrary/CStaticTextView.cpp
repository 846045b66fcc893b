#include "PlugInLibrary/CStaticTextView.h"

#include "PlugInLibrary/CDAEError.h"
#include "PlugInLibrary/ViewDescription.h"
#include "Platform/Carbon/QuickDrawText.h"
#include "Platform/Carbon/Scrap.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr int16_t kTextFont = 3;
constexpr int16_t kTextSize = 9;
constexpr int16_t kCentredBoxHeight = 11;

// The first line of the text, shortened one character at a time until it fits the width (at least one
// character stays).
int16_t FittingLength(const unsigned char* text, int16_t length, int16_t width)
{
    int16_t line = 0;
    while (line < length && text[line] != '\r' && text[line] != '\n')
        ++line;
    while (line > 1 && TextWidth(text, 0, line) > width)
        --line;
    return line;
}
} // namespace

CStaticTextView::~CStaticTextView()
{
    TEDispose(m_textEdit);
}

int16_t CStaticTextView::GetFont()
{
    return kTextFont;
}

int16_t CStaticTextView::GetSize()
{
    return kTextSize;
}

int16_t CStaticTextView::GetFace()
{
    return normal;
}

void CStaticTextView::GetTextBox(Rect* box)
{
    box->left = static_cast<int16_t>(box->left + 1);
    box->right = static_cast<int16_t>(box->right - 3);
    box->top = static_cast<int16_t>(box->top + 3);
    box->bottom = static_cast<int16_t>(box->bottom - 3);
    const int height = box->bottom - box->top;
    if (height > kCentredBoxHeight)
        OffsetRect(box, 0, static_cast<int16_t>((height - kCentredBoxHeight) / 2 + 1));
    box->top = static_cast<int16_t>(box->top - 2);
}

void CStaticTextView::GetScrapText(Str255 text)
{
    text[0] = 0;
    ScrapRef scrap = nullptr;
    Size size = 0;
    if (GetCurrentScrap(&scrap) != noErr || GetScrapFlavorSize(scrap, Platform::Carbon::kTextFlavour, &size) != noErr)
        return;
    size = std::min<Size>(size, 255);
    if (GetScrapFlavorData(scrap, Platform::Carbon::kTextFlavour, &size, text + 1) == noErr)
        text[0] = static_cast<unsigned char>(size);
}

void CStaticTextView::DrawText(const Rect*)
{
    Rect box = m_frame;
    InsetRect(&box, 3, 3);
    GrafPtr port = nullptr;
    ::GetPort(&port);
    RGBColor savedFore;
    RGBColor savedBack;
    ::GetForeColor(&savedFore);
    ::GetBackColor(&savedBack);
    const int16_t font = GetPortTextFont(port);
    const int16_t size = GetPortTextSize(port);
    const int16_t face = GetPortTextFace(port);
    const int16_t mode = GetPortTextMode(port);

    RGBColor colour;
    GetBackColor(&colour);
    RGBBackColor(&colour);
    GetForeColor(&colour);
    RGBForeColor(&colour);
    TextFont(GetFont());
    TextSize(GetSize());
    TextFace(GetFace());
    TextMode(srcOr);
    DrawTextBox(m_text + 1, m_text[0], &box, m_justification);

    RGBForeColor(&savedFore);
    RGBBackColor(&savedBack);
    TextFont(font);
    TextSize(size);
    TextFace(face);
    TextMode(mode);
}

void CStaticTextView::DrawTextBox(const unsigned char* text, int16_t length, const Rect* box, int16_t justification)
{
    FontInfo info;
    GetFontInfo(&info);
    const int lineHeight = info.ascent + info.descent + info.leading;
    if (box->bottom - box->top >= lineHeight)
    {
        TETextBox(text, length, box, justification);
        return;
    }
    Rect line = *box;
    line.top = static_cast<int16_t>(line.top - 2);
    if (line.bottom - line.top < lineHeight)
        return;
    const int16_t count = FittingLength(text, length, static_cast<int16_t>(line.right - line.left));
    const int space = (line.right - line.left) - TextWidth(text, 0, count);
    const int leftSpace = justification == teFlushRight ? space : justification == teCenter ? space / 2 : 0;
    EraseRect(&line);
    ::MoveTo(static_cast<int16_t>(line.left + leftSpace), static_cast<int16_t>(line.bottom - info.descent));
    ::DrawText(text, 0, count);
}

void CStaticTextView::Configure(SViewDescription& description)
{
    CCustomView::Configure(description);
    m_justification = teFlushDefault;
    m_text[0] = 0;
    for (const SViewToken* token = description.TakeAttributeList(); token != nullptr; token = token->next)
    {
        if (token->kind == kViewTokenString)
        {
            const unsigned char* string = token->value.string;
            const size_t room = 255u - m_text[0];
            const size_t added = std::min<size_t>(string[0], room);
            std::memcpy(m_text + 1 + m_text[0], string + 1, added);
            m_text[0] = static_cast<unsigned char>(m_text[0] + added);
            continue;
        }
        RequireCondition(token->kind == kViewTokenAttribute);
        switch (token->value.number)
        {
        case kViewAttributeLeft: m_justification = teFlushLeft; break;
        case kViewAttributeRight: m_justification = teFlushRight; break;
        case kViewAttributeCenter: m_justification = teCenter; break;
        case kViewAttributeDefault: m_justification = teFlushDefault; break;
        default: RequireCondition(false);
        }
    }
}

void CStaticTextView::DrawContent(const Rect* area)
{
    DrawBackground(area);
    DrawText(area);
}

void CStaticTextView::GetForeColor(RGBColor* colour)
{
    const bool ownerTakesClicks = m_owner == nullptr || m_owner->IsEnabled();
    if (ownerTakesClicks && IsHighlighted() && IsHilited())
    {
        int16_t highlight = -1;
        int16_t code = 0;
        char text[256];
        GetHighlight(&highlight, &code, text);
        *colour = GetSchemeColours(GetHighlightColourScheme(highlight, m_colourScheme))[4];
        return;
    }
    if (!GetSchemeForeColor(m_colourScheme, colour))
        CPlugInView::GetForeColor(colour);
}

void CStaticTextView::SetText(const unsigned char* text)
{
    if (std::memcmp(text, m_text, 1u + text[0]) == 0)
        return;
    std::memcpy(m_text, text, 1u + text[0]);
    if (m_port != nullptr && m_owner != nullptr)
        m_owner->Draw(&m_frame);
}

void CStaticTextView::GetText(Str255 text) const
{
    std::memcpy(text, m_text, 1u + m_text[0]);
}

void CStaticTextView::SetTextString(const char* text)
{
    Str255 string;
    const size_t length = strnlen(text, 255);
    string[0] = static_cast<unsigned char>(length);
    std::memcpy(string + 1, text, length);
    SetText(string);
}
