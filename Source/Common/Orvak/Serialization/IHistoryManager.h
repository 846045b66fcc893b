#pragma once

namespace Orvak::Core
{
class IEventProvider;
}

namespace Orvak::Serialization
{
// The undo and redo history of the state of one object. Each change event fires exactly when the
// answer of its query changed; listeners are notified with no argument.
class IHistoryManager
{
public:
    // A step after the current one exists.
    virtual bool CanRedo() = 0;
    // A step before the current one exists.
    virtual bool CanUndo() = 0;
    // Moves one step forward and lets the object read that step's state.
    virtual void Redo() = 0;
    // Moves one step back and lets the object read that step's state.
    virtual void Undo() = 0;
    // Records the object's present state as a new step after the current one, dropping the steps
    // after it; a state equal to the current step's is not recorded.
    virtual void Record() = 0;
    // Rewrites the current step from the object's present state without adding a step (records the
    // first step of an empty history).
    virtual void UpdateCurrentState() = 0;
    // Forgets every step.
    virtual void Clear() = 0;
    virtual Core::IEventProvider& GetCanRedoChangedEventProvider() = 0;
    virtual Core::IEventProvider& GetCanUndoChangedEventProvider() = 0;
    virtual ~IHistoryManager() = default;
};
} // namespace Orvak::Serialization
