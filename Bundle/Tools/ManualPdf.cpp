/*
 * Turns the manual's blocks into a paginated PDF, using Pango to break lines and cairo to draw
 * them. WriteManualPdf opens the surface and feeds the blocks in order to CPages, which keeps one
 * vertical position and one page number and starts a page when the next line would pass the
 * bottom. Finish must follow the last block, because a page's number is drawn when that page is
 * left. Errors are read from the surface's status, at creation and again once it is finished.
 */
#include "Bundle/Tools/ManualPdf.h"

#include <cairo-pdf.h>
#include <pango/pangocairo.h>

#include <memory>

namespace BundleTools
{
namespace
{
constexpr double kPageWidth = 595.276; // A4, in points
constexpr double kPageHeight = 841.89;
constexpr double kMargin = 64.0;
constexpr double kFooter = 36.0;
constexpr double kIndent = 16.0;
// A heading this close to the foot starts the next page, so that it never ends one.
constexpr double kHeadingRoom = 96.0;

// Sizes are in points. The space before is added above a block, the indent moves its left edge,
// and a null bullet means that none is drawn.
struct SStyle
{
    const char* font;
    double spaceBefore;
    double indent;
    const char* bullet;
};

// The paragraph style stands after the switch, so the function still returns a style for a value
// outside the enumeration.
SStyle StyleOf(SManualBlock::EKind kind)
{
    switch (kind)
    {
    case SManualBlock::kTitle: return {"Sans Bold 24", 0.0, 0.0, nullptr};
    case SManualBlock::kChapter: return {"Sans Bold 16", 22.0, 0.0, nullptr};
    case SManualBlock::kSection: return {"Sans Bold 12", 14.0, 0.0, nullptr};
    case SManualBlock::kItem: return {"Sans 10", 4.0, kIndent, "\u2022"};
    case SManualBlock::kEntry: return {"Sans 10", 8.0, kIndent, nullptr};
    case SManualBlock::kParagraph: break;
    }
    return {"Sans 10", 8.0, 0.0, nullptr};
}

// The freeing function is part of the type, so the pointer needs no stored deleter. A unique_ptr
// does not call its deleter on null.
template <class T, void (*Free)(T*)>
struct TFree
{
    void operator()(T* object) const { Free(object); }
};
using CSurface = std::unique_ptr<cairo_surface_t, TFree<cairo_surface_t, cairo_surface_destroy>>;
using CContext = std::unique_ptr<cairo_t, TFree<cairo_t, cairo_destroy>>;
using CFont = std::unique_ptr<PangoFontDescription, TFree<PangoFontDescription, pango_font_description_free>>;

// g_object_unref takes an untyped pointer, while TFree needs a function that takes exactly a
// PangoLayout*.
void ReleaseLayout(PangoLayout* layout)
{
    g_object_unref(layout);
}
using CLayout = std::unique_ptr<PangoLayout, TFree<PangoLayout, ReleaseLayout>>;

// Pages filled line by line, so that a long paragraph breaks across pages.
class CPages
{
public:
    explicit CPages(cairo_t* cr) : m_cr(cr) {}

    void Add(const SManualBlock& block)
    {
        const SStyle style = StyleOf(block.kind);
        const bool heading = block.kind != SManualBlock::kParagraph && block.kind != SManualBlock::kItem &&
                             block.kind != SManualBlock::kEntry;
        // At the top of a page the space before is dropped, so the text starts right at the
        // margin.
        if (m_y > kMargin)
            m_y += style.spaceBefore;
        // Bottom() is 841.89 - 64 - 36 = 741.89, so a heading that would start below 645.89 moves
        // to the next page.
        if (heading && m_y + kHeadingRoom > Bottom())
            NextPage();

        const double left = kMargin + style.indent;
        // The right margin stays put and an indent narrows the text: 467.276 points wide for a
        // paragraph, 451.276 for an item.
        const CLayout layout(Layout(style.font, kPageWidth - kMargin - left));
        pango_layout_set_markup(layout.get(), block.markup.c_str(), -1);
        // The block starts where its first line fits, and its bullet with it.
        PangoRectangle first;
        // The first line is measured before anything is drawn. Otherwise the bullet could be left
        // on one page while its text began on the next.
        pango_layout_line_get_extents(pango_layout_get_line_readonly(layout.get(), 0), nullptr, &first);
        if (m_y + static_cast<double>(first.height) / PANGO_SCALE > Bottom())
            NextPage();
        if (style.bullet != nullptr)
        {
            // The bullet goes first, without advancing: drawing the text moves m_y, and the first
            // line's height would then be lost.
            const CLayout bullet(Layout(style.font, kIndent));
            pango_layout_set_text(bullet.get(), style.bullet, -1);
            ShowLines(bullet.get(), left - kIndent, /*advance=*/false);
        }
        ShowLines(layout.get(), left, true);
    }

    void Finish() { Footer(); }

private:
    [[nodiscard]] static double Bottom() { return kPageHeight - kMargin - kFooter; }

    // The caller owns the returned layout and must release it; the callers here wrap it in CLayout
    // at once. Pango takes the width in its own units, PANGO_SCALE to a point.
    PangoLayout* Layout(const char* font, double width) const
    {
        PangoLayout* layout = pango_cairo_create_layout(m_cr);
        const CFont description(pango_font_description_from_string(font));
        pango_layout_set_font_description(layout, description.get());
        pango_layout_set_width(layout, static_cast<int>(width * PANGO_SCALE));
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
        return layout;
    }

    // With advance false the lines are drawn where the next block's first line goes, and the
    // position stays (a list item's bullet).
    void ShowLines(PangoLayout* layout, double left, bool advance)
    {
        double y = m_y;
        PangoLayoutIter* iter = pango_layout_get_iter(layout);
        do
        {
            PangoRectangle logical;
            pango_layout_iter_get_line_extents(iter, nullptr, &logical);
            const double height = static_cast<double>(logical.height) / PANGO_SCALE;
            // The test is made line by line, so a block may cross several pages. The local
            // position has to be reloaded because NextPage resets m_y.
            if (advance && y + height > Bottom())
            {
                NextPage();
                y = m_y;
            }
            // Pango's line positions count from the top of the layout. Taking off the line's own
            // top leaves the baseline's offset within the line, which holds on whatever page the
            // line lands.
            const double baseline =
                static_cast<double>(pango_layout_iter_get_baseline(iter) - logical.y) / PANGO_SCALE;
            cairo_move_to(m_cr, left + static_cast<double>(logical.x) / PANGO_SCALE, y + baseline);
            pango_cairo_show_layout_line(m_cr, pango_layout_iter_get_line_readonly(iter));
            y += height;
        } while (pango_layout_iter_next_line(iter));
        pango_layout_iter_free(iter);
        if (advance)
            m_y = y;
    }

    void Footer()
    {
        const CLayout layout(Layout("Sans 9", kPageWidth - 2 * kMargin));
        pango_layout_set_alignment(layout.get(), PANGO_ALIGN_CENTER);
        pango_layout_set_text(layout.get(), std::to_string(m_page).c_str(), -1);
        cairo_move_to(m_cr, kMargin, kPageHeight - kMargin);
        pango_cairo_show_layout(m_cr, layout.get());
    }

    // The footer has to be drawn before the page is shown, and the number raised after it, or the
    // page would carry the wrong number.
    void NextPage()
    {
        Footer();
        cairo_show_page(m_cr);
        ++m_page;
        m_y = kMargin;
    }

    cairo_t* m_cr;
    double m_y = kMargin;
    int m_page = 1;
};
} // namespace

bool WriteManualPdf(const std::vector<SManualBlock>& blocks, const char* path, std::string& error)
{
    const CSurface surface(cairo_pdf_surface_create(path, kPageWidth, kPageHeight));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
    {
        error = std::string("cannot write '") + path + "'";
        return false;
    }
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, "Lumetra Pro User Manual");
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_AUTHOR, "Velmora Audio");
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, "Velmora Audio");
    {
        // The inner scope destroys the context before the surface is finished.
        const CContext cr(cairo_create(surface.get()));
        cairo_set_source_rgb(cr.get(), 0.0, 0.0, 0.0);
        CPages pages(cr.get());
        for (const SManualBlock& block : blocks)
            pages.Add(block);
        pages.Finish();
    }
    // Finishing emits the last page, for which no cairo_show_page is called, and writes out what
    // remains. The status has to be read after it to catch a failed write.
    cairo_surface_finish(surface.get());
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
    {
        error = std::string("cannot write '") + path + "': " + cairo_status_to_string(cairo_surface_status(surface.get()));
        return false;
    }
    return true;
}
} // namespace BundleTools
