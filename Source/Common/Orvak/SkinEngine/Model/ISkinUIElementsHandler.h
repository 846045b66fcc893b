#pragma once

#include <memory>
#include <string>

namespace Orvak::Containers
{
class IConstNamedAttributes;
}

namespace Orvak::CoreUtilities
{
class CMemMessageLog;
}

namespace Orvak::Layout
{
class ILayoutCell;
}

namespace Orvak::System
{
class ITimerProvider;
class IThreadInvoker;
} // namespace Orvak::System

namespace Orvak::SkinEngine
{
class CModelBudget;
class CSkinParser;
class ISkinUI;
class ISkinWidgetOpenList;

// Where the elements handler of a skin UI stands: the cell, table and parent widgets that receive the
// next elements, and the style. The UI items of a collection keep one per item, so that each item goes
// on where the one before it ended.
class ISkinUIHandlerState
{
public:
    virtual ~ISkinUIHandlerState() = default;
    [[nodiscard]] virtual std::unique_ptr<ISkinUIHandlerState> Clone() const = 0;
    // The cell that receives the next elements; null when there is none.
    [[nodiscard]] virtual Layout::ILayoutCell* GetLayoutCell() const = 0;
};

// What the UI items of a collection ask of the skin UI's elements handler, which registers its element
// operations with the parser it is built on. An item's handler reads the item's content and builds it.
class ISkinUIElementsHandler
{
public:
    virtual ~ISkinUIElementsHandler() = default;
    // The queue that widget openings join (not owned); null for the handler's own, run by BuildWidgets.
    virtual void SetOpenListTarget(ISkinWidgetOpenList* target) = 0;
    // Whether BuildWidgets leaves the layout of the state's cell active.
    virtual void SetLayoutActiveAtBuild(bool active) = 0;
    virtual void SetState(const ISkinUIHandlerState& state) = 0;
    // Starts the handler's model as a model root does.
    virtual bool StartItemModel(const Containers::IConstNamedAttributes& attributes) = 0;
    // Where the handler stands now.
    [[nodiscard]] virtual std::unique_ptr<ISkinUIHandlerState> GetCurrentState() const = 0;
    // Links the model, sets the cell's layout flag and opens the queued widgets.
    virtual bool BuildWidgets() = 0;
    // Counts the collections' items and the objects of the handler's model in the skin's budget, whose
    // cuts the skin's own load reports; before StartItemModel.
    virtual void ShareModelBudget(const std::shared_ptr<CModelBudget>& budget) = 0;
    // The model objects that the content read so far made.
    [[nodiscard]] virtual int GetModelObjectsMade() const = 0;
    // What of the skin's bounds the content passed while the skin is shown, in a user's words; empty
    // when it passed none. The parse stopped there without a word: the item is left out, and its
    // collection says why it holds no more.
    [[nodiscard]] virtual std::string GetSkinBoundPassed() const = 0;
};

// The host of a UI collection's items: the skin UI's own builders, with whatever the skin's elements
// handler was given to build with. The item factory owns what they return.
class ISkinUIItemBuilder
{
public:
    virtual ~ISkinUIItemBuilder() = default;
    // An item's skin data, its model on the given timer provider and thread invoker, with no log.
    virtual std::unique_ptr<ISkinUI> CreateSkinData(System::ITimerProvider* timerProvider,
                                                    System::IThreadInvoker* threadInvoker) = 0;
    // A handler on the item's log, parser and skin data, whose model factory has the model of the parent
    // skin data as parent model. The log, parser and skin data outlive it.
    virtual std::unique_ptr<ISkinUIElementsHandler> CreateElementsHandler(CoreUtilities::CMemMessageLog& log,
                                                                          CSkinParser& parser, ISkinUI& skinData,
                                                                          ISkinUI& parent) = 0;
    // A count change of a collection's items runs between the two, which nest: what the change adds,
    // moves and removes is laid out and redrawn once, when the outermost closes, rather than for every
    // widget of its items.
    virtual void OpenItemsChange() = 0;
    virtual void CloseItemsChange() = 0;
};
} // namespace Orvak::SkinEngine
