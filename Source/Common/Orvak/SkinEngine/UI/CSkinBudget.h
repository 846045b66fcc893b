#pragma once

#include "Orvak/Graphics/CPictureBudget.h"

#include <string>
#include <unordered_set>

namespace Orvak::CoreUtilities
{
class CMemMessageLog;
}

namespace Orvak::SkinEngine
{
// What one skin may make, all its parses together: its own and those of its collections' items and
// FOREACH copies, which share it. Each parse alone stays within its own bounds, but a skin of many items
// would otherwise multiply them. Emptied when the skin unloads.
class CSkinBudget
{
public:
    // Light widgets, native views and tooltips together: far beyond any skin's, and short of the seconds
    // and the memory that building (and tearing down) a few hundred thousand would take.
    static constexpr int kMaxWidgets = 16 * 4096;
    // Font files: far beyond any skin's few, and short of where registering them keeps the editor
    // waiting. Each file counts once, by the file it is, however it is spelt.
    static constexpr int kMaxFontFiles = 256;

    CSkinBudget() = default;
    CSkinBudget(const CSkinBudget&) = delete;
    CSkinBudget& operator=(const CSkinBudget&) = delete;

    [[nodiscard]] Graphics::CPictureBudget& GetPictures() { return m_pictures; }

    // One widget more; false once the widgets pass the bound.
    bool TakeWidget();
    // Widgets that no longer exist (an item's, gone with it).
    void ReleaseWidgets(int count);
    [[nodiscard]] int GetWidgetCount() const { return m_widgets; }
    [[nodiscard]] int GetWidgetLimit() const { return m_widgetLimit; }
    void SetWidgetLimit(int limit) { m_widgetLimit = limit; }
    // The error that names the widget bound.
    [[nodiscard]] std::string DescribeWidgetBound() const;
    // The bound itself, in a user's words.
    [[nodiscard]] std::string DescribeWidgetLimit() const;

    enum class EFontFile
    {
        kNew,      // counted now: to be loaded
        kKnown,    // counted already: loaded before, under this or another spelling
        kPastBound // not counted: the skin holds as many files as it may
    };
    // The font file by its resolved path.
    EFontFile TakeFontFile(const std::string& resolvedPath);
    [[nodiscard]] int GetFontFilesLimit() const { return m_fontFilesLimit; }
    void SetFontFilesLimit(int limit) { m_fontFilesLimit = limit; }

    // While the skin's own parse builds its widgets (its collections' items included), the log of that
    // load: what an item passes of the skin's bounds fails the skin there, once, rather than in a report
    // of the item's own. Null otherwise (not owned).
    void SetLoadLog(CoreUtilities::CMemMessageLog* log) { m_loadLog = log; }
    [[nodiscard]] CoreUtilities::CMemMessageLog* GetLoadLog() const { return m_loadLog; }
    // Whether the widget bound was named already since it was passed: later parses stop without a word.
    [[nodiscard]] bool IsWidgetBoundNamed() const { return m_widgetBoundNamed; }
    void SetWidgetBoundNamed() { m_widgetBoundNamed = true; }

    // Nothing counted; the limits stay.
    void Clear();

private:
    Graphics::CPictureBudget m_pictures;
    int m_widgets = 0;
    int m_widgetLimit = kMaxWidgets;
    bool m_widgetBoundNamed = false;
    std::unordered_set<std::string> m_fontFiles;
    int m_fontFilesLimit = kMaxFontFiles;
    CoreUtilities::CMemMessageLog* m_loadLog = nullptr;
};
} // namespace Orvak::SkinEngine
