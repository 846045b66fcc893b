#pragma once

#include "Orvak/Core/CCharString.h"
#include "Orvak/Core/CEventProvider.h"
#include "Orvak/Core/IDisconnect.h"
#include "Orvak/Core/TCommand.h"
#include "Orvak/SkinEngine/Model/CSkinModel.h"
#include "Orvak/SkinEngine/Model/ISkinUI.h"
#include "Orvak/SkinEngine/Model/ISkinUIElementsHandler.h"

#include <memory>
#include <unordered_set>
#include <vector>

namespace Orvak::Graphics
{
class CPictureBudget;
}

namespace Orvak::GUI
{
class IChildCreate;
class ILightWidget;
} // namespace Orvak::GUI

namespace Orvak::Layout
{
class CGroupLayoutCell;
class CLayoutBatch;
class ILayoutCell;
class ITableLayoutRow;
} // namespace Orvak::Layout

namespace Orvak::SkinEngine
{
class CSkinBudget;
class ISkinUIElementsExtension;

// Everything one skin (or one item of a skin's collection) created: its model, its widgets, cells, table
// rows, font files and connections, released together when the skin unloads. Its capture is held while
// any of its listed captures is, so that a gesture on any control counts for the whole skin.
//
// It also builds the skin data and elements handler of its collections' UI items. Runs on the skin's
// thread; nothing here is locked.
class CGUISkinData : public virtual ISkinUI, public virtual Core::IDisconnect, public virtual ISkinUIItemBuilder
{
public:
    // The model runs on the timer provider and thread invoker; the log (null for none) is the model's.
    CGUISkinData(System::ITimerProvider* timerProvider, System::IThreadInvoker* threadInvoker, Core::IMessageLog* log);
    CGUISkinData(const CGUISkinData&) = delete;
    CGUISkinData& operator=(const CGUISkinData&) = delete;
    // Unloads.
    ~CGUISkinData() override;

    Core::IEventProvider& GetCaptureEventProvider() override { return m_captureStarted; }
    Core::IEventProvider& GetReleaseEventProvider() override { return m_captureReleased; }
    [[nodiscard]] bool IsCaptured() const override { return m_captureCount > 0; }

    // A font file registered for the skin (by the skin data of the skin itself, for its items' too),
    // unregistered when it unloads.
    void AddFontFile(const char* path);
    // What the skin may make, shared with the skin data of its collections' items; emptied when the
    // skin unloads.
    [[nodiscard]] CSkinBudget& GetBudget() { return *m_budget; }
    [[nodiscard]] Graphics::CPictureBudget& GetPictureBudget();
    // One widget more, made and kept by this skin data, in the skin's budget: false once the skin's
    // widgets pass its bound. Given back when the skin data unloads.
    bool CountWidget();
    // Each of these is owned from now on, and deleted when the skin unloads.
    void AddWidget(GUI::IChildCreate* widget);
    void AddLightWidget(GUI::ILightWidget* widget);
    void AddLayoutCell(Layout::ILayoutCell* cell);
    // A cell that no layout takes (a table refuses cells before its first row): kept as AddLayoutCell
    // keeps it, under a group that is never displayed, so that no widget inside it is ever shown.
    void AddCellOutOfLayout(Layout::ILayoutCell* cell);
    void AddConnection(Core::IDisconnect* connection);
    // A row of a table that the skin did not create itself; taken out of its table when the skin unloads.
    void AddTableRow(Layout::ITableLayoutRow* row);
    void AddCapture(Core::IConstCapture* capture) override;
    void RemoveCapture(Core::IConstCapture* capture) override;

    // Kept across unloads: a skin that does not set its own keeps the one before it.
    [[nodiscard]] int GetRefreshPriority() const { return m_refreshPriority; }
    void SetRefreshPriority(int priority) { m_refreshPriority = priority; }

    CSkinModel& GetModel() override { return m_model; }
    void Reset() override;
    void Disconnect() override { Reset(); }
    void RemovePendingOpens(ISkinWidgetOpenList* openList) override;
    void ActivateLayout() override;
    // Set by the skin's window once the skin it loads stands with its saved state; cleared as it unloads.
    [[nodiscard]] bool IsShown() const override { return m_shown; }
    void SetShown(bool shown) { m_shown = shown; }
    // Releases everything the skin created; the skin data can load a skin again afterwards.
    void Unload();
    // Whether nothing of a skin is listed.
    [[nodiscard]] bool IsEmpty() const;

    // The elements that every handler of this skin data, and of its items, registers after its own (not
    // owned; null for none).
    void SetElementsExtension(ISkinUIElementsExtension* extension) { m_extension = extension; }
    [[nodiscard]] ISkinUIElementsExtension* GetElementsExtension() const { return m_extension; }

    std::unique_ptr<ISkinUI> CreateSkinData(System::ITimerProvider* timerProvider,
                                            System::IThreadInvoker* threadInvoker) override;
    // Null unless both skin data are skin data of this kind.
    std::unique_ptr<ISkinUIElementsHandler> CreateElementsHandler(CoreUtilities::CMemMessageLog& log,
                                                                  CSkinParser& parser, ISkinUI& skinData,
                                                                  ISkinUI& parent) override;
    // A layout batch from each opening to its closing.
    void OpenItemsChange() override;
    void CloseItemsChange() override;

private:
    void OnControlCaptured();
    void OnControlReleased();
    void StopFollowing(Core::IConstCapture& capture);

    CSkinModel m_model;
    int m_refreshPriority = 0;
    std::vector<GUI::IChildCreate*> m_widgets;
    std::vector<GUI::ILightWidget*> m_lightWidgets;
    std::vector<Layout::ILayoutCell*> m_layoutCells;
    // The same cells, to find one without walking the list.
    std::unordered_set<Layout::ILayoutCell*> m_listedCells;
    // The parent of the cells that no layout takes; its children are not its own.
    std::unique_ptr<Layout::CGroupLayoutCell> m_outOfLayout;
    std::vector<Layout::ITableLayoutRow*> m_tableRows;
    std::vector<Core::CCharString> m_fontFiles;
    std::vector<Core::IConstCapture*> m_captures;
    std::vector<Core::IDisconnect*> m_connections;
    int m_captureCount = 0;
    Core::CEventProvider m_captureStarted;
    Core::CEventProvider m_captureReleased;
    Core::TCommand<CGUISkinData> m_capturedCommand{this, &CGUISkinData::OnControlCaptured};
    Core::TCommand<CGUISkinData> m_releasedCommand{this, &CGUISkinData::OnControlReleased};
    ISkinUIElementsExtension* m_extension = nullptr;
    std::shared_ptr<CSkinBudget> m_budget;
    // An item's skin data holds its skin's budget: it goes with the skin, not with the item (but for the
    // widgets the item made, given back when it goes).
    bool m_ownsBudget = true;
    bool m_shown = false;
    int m_widgetsCounted = 0;
    std::vector<std::unique_ptr<Layout::CLayoutBatch>> m_itemChanges;
};
} // namespace Orvak::SkinEngine
