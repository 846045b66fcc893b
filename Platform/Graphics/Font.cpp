#include "Platform/Graphics/Font.h"
#include "Platform/Graphics/Internal.h"
#include "Platform/Runtime/MessageSend.h"
#include "Platform/Runtime/RegularFile.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <string>
#include <unordered_set>
#include <vector>

namespace Platform::Graphics
{
namespace
{
constexpr const char* kDescriptionIvar = "m_description";
// Sizes beyond this are taken as this, so that Pango's fixed-point sizes never overflow.
constexpr double kLargestFontSize = 4096.0;

void DeallocFont(Runtime::Object* self, Runtime::Selector cmd)
{
    pango_font_description_free(static_cast<PangoFontDescription*>(Runtime::GetIvar(self, kDescriptionIvar)));
    Runtime::SetIvar(self, kDescriptionIvar, nullptr);
    Runtime::SendSuper<void>(self, Runtime::GetSuperclass(FontClass()), cmd);
}

Detail::PangoContextHandle MakeTextContext(bool antialias)
{
    Detail::PangoContextHandle context(pango_font_map_create_context(pango_cairo_font_map_get_default()));
    pango_cairo_context_set_resolution(context.Get(), 72.0);
    Detail::CairoFontOptions options(cairo_font_options_create());
    cairo_font_options_set_hint_metrics(options.Get(), CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options.Get(), CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_antialias(options.Get(), antialias ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
    pango_cairo_context_set_font_options(context.Get(), options.Get());
    pango_context_set_round_glyph_positions(context.Get(), FALSE);
    return context;
}

double UsableSize(double pointSize, double fallback)
{
    if (!std::isfinite(pointSize) || pointSize <= 0.0)
        return fallback;
    return std::min(pointSize, kLargestFontSize);
}

// A native font for what fontconfig makes of the request; the font describes the match, so its
// family is the one chosen.
Font* MakeFont(const PangoFontDescription* requested)
{
    Detail::PangoFontHandle loaded(pango_context_load_font(TextContext(true), requested));
    PangoFontDescription* description =
        loaded ? pango_font_describe(loaded.Get()) : pango_font_description_copy(requested);
    Font* font = Runtime::CreateInstance(FontClass());
    if (font == nullptr)
    {
        pango_font_description_free(description);
        return nullptr;
    }
    Runtime::SetIvar(font, kDescriptionIvar, description);
    return font;
}

Font* MakeFont(const char* family, double pointSize)
{
    Detail::PangoDescription requested(pango_font_description_new());
    pango_font_description_set_family(requested.Get(), family);
    pango_font_description_set_size(requested.Get(), static_cast<gint>(std::lround(pointSize * PANGO_SCALE)));
    return MakeFont(requested.Get());
}
} // namespace

Runtime::Class* FontClass()
{
    static Runtime::Class* const fontClass = [] {
        Runtime::Class* cls = Runtime::AllocateClass("NSFont", Runtime::RootClass());
        Runtime::AddIvar(cls, kDescriptionIvar, "^v");
        Runtime::AddMethod(cls, Runtime::Selector::Register("dealloc"), &DeallocFont, "v@:");
        Runtime::RegisterClass(cls);
        return cls;
    }();
    return fontClass;
}

PangoContext* TextContext(bool antialias)
{
    // Files registered in a batch serve every text laid out from now on.
    (void)FontGeneration();
    thread_local Detail::PangoContextHandle smooth = MakeTextContext(true);
    thread_local Detail::PangoContextHandle aliased = MakeTextContext(false);
    return antialias ? smooth.Get() : aliased.Get();
}

const PangoFontDescription* FontDescription(const Font* font)
{
    if (!Runtime::IsKindOfClass(font, FontClass()))
        return nullptr;
    return static_cast<const PangoFontDescription*>(Runtime::GetIvar(font, kDescriptionIvar));
}

Font* CreateFont(const char* family, double pointSize)
{
    if (family == nullptr || g_utf8_validate(family, -1, nullptr) == FALSE)
        return nullptr;
    return MakeFont(family, UsableSize(pointSize, kDefaultFontSize));
}

Font* CreateFontCopyWithTraits(const Font* font, unsigned traits, unsigned mask)
{
    const PangoFontDescription* original = FontDescription(font);
    if (original == nullptr)
        return nullptr;
    Detail::PangoDescription requested(pango_font_description_copy(original));
    if ((mask & kFontTraitBold) != 0)
    {
        pango_font_description_set_weight(requested.Get(),
                                          (traits & kFontTraitBold) != 0 ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    }
    if ((mask & kFontTraitItalic) != 0)
    {
        pango_font_description_set_style(requested.Get(),
                                         (traits & kFontTraitItalic) != 0 ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    }
    return MakeFont(requested.Get());
}

Font* CreateSystemFont(double pointSize)
{
    return MakeFont(kSystemFontFamily, UsableSize(pointSize, kSystemFontSize));
}

std::string CopyFontFamilyName(const Font* font)
{
    const PangoFontDescription* description = FontDescription(font);
    const char* family = description != nullptr ? pango_font_description_get_family(description) : nullptr;
    return family != nullptr ? family : "";
}

double GetFontSize(const Font* font)
{
    const PangoFontDescription* description = FontDescription(font);
    return description != nullptr ? double(pango_font_description_get_size(description)) / PANGO_SCALE : 0.0;
}

unsigned GetFontTraits(const Font* font)
{
    const PangoFontDescription* description = FontDescription(font);
    if (description == nullptr)
        return 0;
    unsigned traits = 0;
    if (pango_font_description_get_style(description) != PANGO_STYLE_NORMAL)
        traits |= kFontTraitItalic;
    if (pango_font_description_get_weight(description) >= PANGO_WEIGHT_SEMIBOLD)
        traits |= kFontTraitBold;
    return traits;
}
namespace
{
std::mutex& FontFilesMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::vector<std::string>& RegisteredFontFiles()
{
    static std::vector<std::string> files;
    return files;
}

int ApplicationFaceCount()
{
    const FcFontSet* set = FcConfigGetFonts(nullptr, FcSetApplication);
    return set != nullptr ? set->nfont : 0;
}

std::atomic<unsigned>& FontGenerationCounter()
{
    static std::atomic<unsigned> generation{0};
    return generation;
}

// Files registered or taken away that the text layout has not been told of yet.
std::atomic<bool>& FontChangeDue()
{
    static std::atomic<bool> due{false};
    return due;
}

// Guarded by FontFilesMutex.
struct SFontBatch
{
    int depth = 0;
    // A file was taken away: fontconfig's application faces are to be rebuilt from the files left.
    bool rebuildDue = false;
    // Taken away in this batch, their faces still on offer until its end.
    std::unordered_set<std::string> withdrawn;
};

SFontBatch& FontBatch()
{
    static SFontBatch batch;
    return batch;
}

// Pango caches what fontconfig matched; it must look again, and so must every shaped line.
void TellFontsChanged()
{
    std::atomic<bool>& due = FontChangeDue();
    if (!due.load(std::memory_order_acquire) || !due.exchange(false, std::memory_order_acq_rel))
        return;
    FontGenerationCounter().fetch_add(1, std::memory_order_acq_rel);
    PangoFontMap* map = pango_cairo_font_map_get_default();
    if (PANGO_IS_FC_FONT_MAP(map))
        pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(map));
}

// fontconfig forgets application fonts only all at once: the files left are added back.
void RebuildApplicationFaces(const std::vector<std::string>& files)
{
    FcConfigAppFontClear(nullptr);
    for (const std::string& file : files)
        FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(file.c_str()));
}

// Outside a batch, a change applies at once.
void ApplyUnlessBatched(const SFontBatch& batch)
{
    if (batch.depth == 0)
        TellFontsChanged();
}
} // namespace

unsigned FontGeneration()
{
    TellFontsChanged();
    return FontGenerationCounter().load(std::memory_order_acquire);
}

bool RegisterFontFile(const char* path)
{
    if (path == nullptr || *path == '\0')
        return false;
    // A file is registered once, by the file it is: another spelling of its path ("a/../f.ttf", a link)
    // would add its faces again. fontconfig takes a folder for a tree to scan, whole, and would wait on
    // a FIFO for a writer: a font is a regular file, and nothing else is handed on.
    std::string file;
    std::string reason;
    if (!Runtime::ResolveRegularFilePath(path, file, reason))
        return false;
    const std::lock_guard<std::mutex> lock(FontFilesMutex());
    std::vector<std::string>& files = RegisteredFontFiles();
    if (std::find(files.begin(), files.end(), file) != files.end())
        return true;
    // Taken away and asked for again in one batch: its faces never left, and the rebuild at the end
    // reads it again.
    if (FontBatch().withdrawn.erase(file) != 0)
    {
        files.emplace_back(file);
        return true;
    }
    if (FcConfigGetCurrent() == nullptr)
        return false;
    // A file that holds no face (unreadable, not a font) adds nothing to the application set.
    const int before = ApplicationFaceCount();
    if (FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(file.c_str())) == FcFalse ||
        ApplicationFaceCount() <= before)
        return false;
    files.emplace_back(file);
    FontChangeDue().store(true, std::memory_order_release);
    ApplyUnlessBatched(FontBatch());
    return true;
}

void UnregisterFontFile(const char* path)
{
    if (path == nullptr)
        return;
    // Registered under its resolved path; a file gone since is found under that path only.
    std::string file;
    std::string reason;
    if (!Runtime::ResolveRegularFilePath(path, file, reason))
        file = path;
    const std::lock_guard<std::mutex> lock(FontFilesMutex());
    std::vector<std::string>& files = RegisteredFontFiles();
    const auto found = std::find(files.begin(), files.end(), file);
    if (found == files.end())
        return;
    files.erase(found);
    SFontBatch& batch = FontBatch();
    FontChangeDue().store(true, std::memory_order_release);
    if (batch.depth > 0)
    {
        // Until the batch ends the file's faces stay on offer, as they would have until now.
        batch.rebuildDue = true;
        batch.withdrawn.emplace(file);
        return;
    }
    RebuildApplicationFaces(files);
    TellFontsChanged();
}

void BeginFontFileBatch()
{
    const std::lock_guard<std::mutex> lock(FontFilesMutex());
    ++FontBatch().depth;
}

void EndFontFileBatch()
{
    const std::lock_guard<std::mutex> lock(FontFilesMutex());
    SFontBatch& batch = FontBatch();
    if (batch.depth == 0 || --batch.depth > 0)
        return;
    if (batch.rebuildDue)
        RebuildApplicationFaces(RegisteredFontFiles());
    batch.rebuildDue = false;
    batch.withdrawn.clear();
    TellFontsChanged();
}
} // namespace Platform::Graphics
