#include "Platform/Graphics/TextLine.h"
#include "Platform/Graphics/Context.h"
#include "Platform/Graphics/Internal.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-font.h>

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Platform::Graphics
{
struct TextLine
{
    std::string text;
    // Retained; null for the default font.
    Font* font = nullptr;
    Rgba color;
    bool underline = false;
    // The smooth layout, made when the line is first measured or drawn smoothly, so that a line
    // measured and then drawn is shaped once.
    Detail::PangoLayoutHandle smoothLayout;
};

namespace
{
const PangoFontDescription* DefaultDescription()
{
    // Kept for the whole process, as the platform's own default font is.
    static Font* const font = CreateFont(kSystemFontFamily, kDefaultFontSize);
    return FontDescription(font);
}

// The layouts each thread has shaped (a layout belongs to its thread's Pango context): every redraw
// of a window draws the same captions again, and shaping is most of what a text costs.
class CLayoutCache
{
public:
    // The layout of the text, shaped now or kept from before; owned by the cache.
    PangoLayout* Get(const std::string& text, const Font* font, bool underline, bool antialias)
    {
        const unsigned generation = FontGeneration();
        if (generation != m_generation || m_count >= kMaxLayouts)
        {
            // Another set of faces may shape anything differently; a full cache starts again rather
            // than growing with every value a readout ever showed.
            m_layouts.clear();
            m_count = 0;
            m_generation = generation;
        }
        const PangoFontDescription* description = FontDescription(font);
        if (description == nullptr)
            description = DefaultDescription();
        SKey key{text, pango_font_description_hash(description), underline, antialias};
        std::vector<SEntry>& entries = m_layouts[std::move(key)];
        for (const SEntry& entry : entries)
        {
            if (pango_font_description_equal(entry.description.Get(), description) != FALSE)
                return entry.layout.Get();
        }
        SEntry entry{Detail::PangoDescription(pango_font_description_copy(description)),
                     MakeLayout(text, description, underline, antialias)};
        entries.push_back(std::move(entry));
        ++m_count;
        ++m_shaped;
        return entries.back().layout.Get();
    }

    [[nodiscard]] std::size_t Shaped() const { return m_shaped; }

private:
    static constexpr std::size_t kMaxLayouts = 4096;

    struct SKey
    {
        std::string text;
        guint descriptionHash;
        bool underline;
        bool antialias;

        bool operator==(const SKey& other) const
        {
            return descriptionHash == other.descriptionHash && underline == other.underline &&
                   antialias == other.antialias && text == other.text;
        }
    };
    struct SKeyHash
    {
        std::size_t operator()(const SKey& key) const
        {
            return std::hash<std::string>()(key.text) ^ (std::size_t(key.descriptionHash) << 2) ^
                   (std::size_t(key.underline) << 1) ^ std::size_t(key.antialias);
        }
    };
    struct SEntry
    {
        Detail::PangoDescription description;
        Detail::PangoLayoutHandle layout;
    };

    static Detail::PangoLayoutHandle MakeLayout(const std::string& text, const PangoFontDescription* description,
                                                bool underline, bool antialias)
    {
        Detail::PangoLayoutHandle layout(pango_layout_new(TextContext(antialias)));
        pango_layout_set_single_paragraph_mode(layout.Get(), TRUE);
        pango_layout_set_font_description(layout.Get(), description);
        if (underline)
        {
            Detail::PangoAttributes attributes(pango_attr_list_new());
            pango_attr_list_insert(attributes.Get(), pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
            pango_layout_set_attributes(layout.Get(), attributes.Get());
        }
        pango_layout_set_text(layout.Get(), text.data(), static_cast<int>(text.size()));
        return layout;
    }

    std::unordered_map<SKey, std::vector<SEntry>, SKeyHash> m_layouts;
    std::size_t m_count = 0;
    std::size_t m_shaped = 0;
    unsigned m_generation = 0;
};

CLayoutCache& LayoutCache()
{
    thread_local CLayoutCache cache;
    return cache;
}

// A reference of the caller's own to the thread's layout of the text.
Detail::PangoLayoutHandle SharedLayout(const std::string& text, const Font* font, bool underline, bool antialias)
{
    PangoLayout* layout = LayoutCache().Get(text, font, underline, antialias);
    return Detail::PangoLayoutHandle(static_cast<PangoLayout*>(g_object_ref(layout)));
}

TextMetrics MeasureLayout(PangoLayout* layout)
{
    PangoRectangle ink;
    PangoRectangle logical;
    pango_layout_line_get_extents(pango_layout_get_line_readonly(layout, 0), &ink, &logical);
    const auto units = [](int value) { return double(value) / PANGO_SCALE; };
    TextMetrics metrics;
    metrics.width = units(logical.width);
    // Pango's line extents are relative to the baseline origin with y down.
    metrics.ascent = units(-logical.y);
    metrics.descent = units(logical.height + logical.y);
    metrics.inkBounds = {units(ink.x), units(-(ink.y + ink.height)), units(ink.width), units(ink.height)};
    return metrics;
}

class CPangoMeasurer final : public ITextMeasurer
{
public:
    TextMetrics Measure(const char* text, const Font* font) override
    {
        const Detail::PangoLayoutHandle layout = SharedLayout(text != nullptr ? text : "", font, false, true);
        return MeasureLayout(layout.Get());
    }
};
CPangoMeasurer g_pangoMeasurer;
ITextMeasurer* g_measurer = nullptr;

ITextMeasurer& Measurer()
{
    return g_measurer != nullptr ? *g_measurer : g_pangoMeasurer;
}
} // namespace

namespace
{
// A character that joins the one before it in a cluster rather than starting one: marks, the joiners
// and the emoji modifiers.
bool ContinuesCluster(gunichar c)
{
    return g_unichar_ismark(c) != FALSE || g_unichar_combining_class(c) != 0 || c == 0x200C || c == 0x200D ||
           (c >= 0x1F3FB && c <= 0x1F3FF);
}

// The explicit marks, embeddings, overrides and isolates of the bidirectional algorithm, and tabs:
// each changes how what follows it is laid out.
bool IsDirectionControl(gunichar c)
{
    return c == '\t' || c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

// The run a character belongs to as BoundTextLine counts them: its script, or one of the classes below;
// kNeutral joins whatever run it stands in.
constexpr int kNeutral = -1;
constexpr int kNumber = -2;
constexpr int kSymbol = -3;
constexpr int kDirectionControl = -4;

int RunClass(gunichar c)
{
    if (IsDirectionControl(c))
        return kDirectionControl;
    if (ContinuesCluster(c))
        return kNeutral;
    // Digits go before scripts: those of a right-to-left script are laid out left to right.
    if (g_unichar_isdigit(c) != FALSE)
        return kNumber;
    const GUnicodeScript script = g_unichar_get_script(c);
    if (script != G_UNICODE_SCRIPT_COMMON && script != G_UNICODE_SCRIPT_INHERITED &&
        script != G_UNICODE_SCRIPT_UNKNOWN)
        return static_cast<int>(script);
    return c < 0x80 ? kNeutral : kSymbol;
}
} // namespace

bool BoundTextLine(std::string_view text, std::string& head)
{
    head.clear();
    const char* next = text.data();
    const char* const end = next + text.size();
    std::size_t marksInARow = 0;
    std::size_t runs = 0;
    int runClass = kNeutral;
    bool cut = false;
    while (next < end)
    {
        const gunichar c = g_utf8_get_char_validated(next, end - next);
        if (c == static_cast<gunichar>(-1) || c == static_cast<gunichar>(-2))
            return true;
        const char* const after = g_utf8_next_char(next);
        const std::size_t bytes = static_cast<std::size_t>(after - next);
        const char* const start = next;
        next = after;
        if (ContinuesCluster(c))
        {
            if (++marksInARow > kMaxMarksInARow)
            {
                cut = true;
                continue;
            }
        }
        else
            marksInARow = 0;
        const int charClass = RunClass(c);
        // Each control changes the layout of what follows it: a run of its own.
        if (charClass != kNeutral && (charClass != runClass || charClass == kDirectionControl))
        {
            if (runs == kMaxTextLineRuns)
                return true;
            ++runs;
            runClass = charClass;
        }
        if (head.size() + bytes > kMaxTextLineBytes)
            return true;
        head.append(start, bytes);
    }
    return cut;
}

ITextMeasurer* SetTextMeasurer(ITextMeasurer* measurer)
{
    ITextMeasurer* previous = g_measurer;
    g_measurer = measurer;
    return previous;
}

TextLine* CreateTextLine(const char* text, const Font* font, const Rgba& color, bool underline)
{
    if (text == nullptr || g_utf8_validate(text, -1, nullptr) == FALSE)
        return nullptr;
    auto* line = new TextLine;
    // Measured and drawn alike from the bounded text.
    (void)BoundTextLine(text, line->text);
    line->font = Runtime::Retain(const_cast<Font*>(font));
    line->color = color;
    line->underline = underline;
    return line;
}

void ReleaseTextLine(TextLine* line)
{
    if (line == nullptr)
        return;
    Runtime::Release(line->font);
    delete line;
}

namespace
{
// Whether the faces of the line draw smooth: a face the font configuration makes sharp (antialias
// off) stays sharp when its outlines are filled.
bool FacesAreSmooth(PangoLayoutLine* line)
{
    for (GSList* run = line->runs; run != nullptr; run = run->next)
    {
        const auto* glyphs = static_cast<const PangoGlyphItem*>(run->data);
        PangoFont* font = glyphs->item->analysis.font;
        FcPattern* pattern = PANGO_IS_FC_FONT(font) ? pango_fc_font_get_pattern(PANGO_FC_FONT(font)) : nullptr;
        FcBool smooth = FcTrue;
        if (pattern != nullptr && FcPatternGetBool(pattern, FC_ANTIALIAS, 0, &smooth) == FcResultMatch && !smooth)
            return false;
    }
    return true;
}

// Cairo's image compositor snaps every glyph image to a whole pixel; the glyphs' outlines filled as
// one path stand exactly where the layout places them. The line starts at the origin.
void FillOutlines(cairo_t* cr, PangoLayoutLine* line)
{
    cairo_save(cr);
    if (!FacesAreSmooth(line))
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_new_path(cr);
    cairo_move_to(cr, 0.0, 0.0);
    pango_cairo_layout_line_path(cr, line);
    cairo_fill(cr);
    cairo_restore(cr);
}

PangoLayout* SmoothLayout(const TextLine& line)
{
    auto& cached = const_cast<TextLine&>(line).smoothLayout;
    if (!cached)
        cached = SharedLayout(line.text, line.font, line.underline, true);
    return cached.Get();
}
} // namespace

std::size_t GetShapedTextLayoutCount()
{
    return LayoutCache().Shaped();
}

TextMetrics GetTextLineMetrics(const TextLine* line)
{
    if (line == nullptr)
        return {};
    // The line's own layout measures as the layer's measurer would, but for an underline's ink.
    if (g_measurer == nullptr && !line->underline)
        return MeasureLayout(SmoothLayout(*line));
    return Measurer().Measure(line->text.c_str(), line->font);
}

void DrawTextLine(const TextLine* line, Context* context)
{
    if (line == nullptr || context == nullptr)
        return;
    RecordedDrawing call;
    call.operation = DrawingOperation::DrawTextLine;
    call.text = line->text;
    call.color = line->color;
    call.underline = line->underline;
    Record(*context, std::move(call));
    if (!BeginDrawing(*context))
        return;
    Detail::PangoLayoutHandle sharp;
    PangoLayout* layout = SmoothLayout(*line);
    if (!context->state.antialias)
    {
        sharp = SharedLayout(line->text, line->font, line->underline, false);
        layout = sharp.Get();
    }
    cairo_t* cr = context->cairo.Get();
    const AffineTransform& tm = context->textMatrix;
    cairo_save(cr);
    // Glyph space (y up) -> text matrix, whose translation is the text position -> user space.
    cairo_matrix_t textMatrix;
    cairo_matrix_init(&textMatrix, tm.a, tm.b, tm.c, tm.d, tm.tx, tm.ty);
    cairo_matrix_t inverse = textMatrix;
    if (cairo_matrix_invert(&inverse) == CAIRO_STATUS_SUCCESS)
    {
        cairo_transform(cr, &textMatrix);
        // Pango lays glyphs out with y down.
        cairo_scale(cr, 1.0, -1.0);
        cairo_move_to(cr, 0.0, 0.0);
        SetSource(*context, line->color);
        PangoLayoutLine* glyphs = pango_layout_get_line_readonly(layout, 0);
        if (context->state.subpixelGlyphs)
            FillOutlines(cr, glyphs);
        else
            pango_cairo_show_layout_line(cr, glyphs);
    }
    cairo_restore(cr);
    EndDrawing(*context);
}
} // namespace Platform::Graphics
