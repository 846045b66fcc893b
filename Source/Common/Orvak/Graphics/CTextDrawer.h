#pragma once

#include "Orvak/Core/TCommand.h"
#include "Orvak/Core/TIValue.h"
#include "Orvak/Graphics/C2DGraphicsBase.h"
#include "Orvak/Graphics/CRGBColor.h"
#include "Orvak/Graphics/CTextFormat.h"

namespace Orvak::Graphics
{
class IFont;

// Draws a text that lives in a text value, and follows it: a change asks for a redraw and, when the
// drawer sizes itself to its text, takes the new text's size. Redraw requests carry the whole
// drawing at its size before any resize that follows.
class CTextDrawer : public C2DGraphicsBase
{
public:
    // While one lives, the drawers of this thread keep their size when their text changes. Whoever
    // takes a whole tree of widgets down holds one: as each text moves to a placeholder on its way
    // out, measuring it would cost a text layout for a size nobody reads, and at the process's exit
    // the text layer it needs may already be gone.
    class CClosing
    {
    public:
        CClosing();
        ~CClosing();
        CClosing(const CClosing&) = delete;
        CClosing& operator=(const CClosing&) = delete;
    };

    // The source must outlive the drawer. Starts in a copy of the default font, one centred line,
    // black on a black, painted background, sized to the text.
    explicit CTextDrawer(Core::TIConstValue<const char*>& source);
    ~CTextDrawer() override;

    void Draw(IDrawSurface& surface, const ISimple2DRegion* clip) override;
    [[nodiscard]] bool HitTest(const Core::C2DPoint& point) const override;
    [[nodiscard]] bool IsTransparent() const override;

    // The size of the current text in the drawer's font and format; 0 means no width limit. Measured
    // on the surface given, or on a private one.
    [[nodiscard]] Core::C2DSize GetTextSize(int widthLimit, IDrawSurface* surface) const;
    // Whether the current text is laid out only in part in the drawer's format at its width (see
    // CDrawSurface::CutsText).
    [[nodiscard]] bool IsTextCut() const;
    // Whether the current text in the drawer's font and format at its width has lines that no editor
    // could show, which are left out (see CDrawSurface::LeavesLinesOut).
    [[nodiscard]] bool LeavesLinesOut() const;
    // Takes the text's size along the automatic directions; nothing while a CClosing lives on this thread.
    void UpdateSize();
    void SetAutoSize(bool autoWidth, bool autoHeight);
    void SetAutoSize(bool both);
    // Redraws even when the format is unchanged.
    void SetTextFormat(const CTextFormat& format);
    [[nodiscard]] const CTextFormat& GetTextFormat() const { return m_format; }
    // Keeps a copy of the font.
    void SetFont(const IFont& font);
    [[nodiscard]] IFont& GetFont() const { return *m_font; }
    void SetTextColor(const CRGBColor& color);
    [[nodiscard]] const CRGBColor& GetTextColor() const { return m_textColor; }
    void SetBackgroundColor(const CRGBColor& color);
    void SetTransparent(bool transparent);

private:
    void OnTextChanged();

    Core::TIConstValue<const char*>& m_source;
    IFont* m_font;
    CTextFormat m_format;
    CRGBColor m_textColor;
    CRGBColor m_backgroundColor;
    bool m_transparent = false;
    bool m_autoWidth = true;
    bool m_autoHeight = true;
    Core::TCommand<CTextDrawer> m_listener{this, &CTextDrawer::OnTextChanged};
};
} // namespace Orvak::Graphics
