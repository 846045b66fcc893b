#pragma once

namespace Orvak::SkinEngine
{
// A change of a collection's items under way on the calling thread, from its count changing to its items
// matching it; what it sets off (another collection's count set through links, the values its items'
// links set) is part of it, and the changes set off nest in it. A change whose count is asked for again
// from within it loops back on itself: the values the loop sets follow from the count it started from.
class CCountChange
{
public:
    // Learns, once the outermost change under way ends, whether it looped.
    class IWatcher
    {
    public:
        virtual void OnChangeEnded(bool looped) = 0;

    protected:
        ~IWatcher() = default;
    };

    CCountChange();
    // The outermost change tells its watchers, as it ends, whether it looped.
    ~CCountChange();
    CCountChange(const CCountChange&) = delete;
    CCountChange& operator=(const CCountChange&) = delete;

    [[nodiscard]] static bool IsUnderWay();
    // A collection whose change is under way is asked for a count again from within it.
    static void NoteLoop();
    // Within a change, until it ends: a watcher is told once, however often it asks. One that goes
    // before the change ends forgets it first.
    static void Watch(IWatcher& watcher);
    static void Forget(IWatcher& watcher);
};
} // namespace Orvak::SkinEngine
