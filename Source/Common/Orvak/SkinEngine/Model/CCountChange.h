#pragma once

namespace Orvak::SkinEngine
{
// A change of a collection's items under way on the calling thread, from its count changing to its items
// matching it; what it sets off (another collection's count set through links, the values its items'
// links set) is part of it, and the changes set off nest in it.
class CCountChange
{
public:
    // Learns of the end of the outermost change under way.
    class IWatcher
    {
    public:
        virtual void OnChangeEnded() = 0;

    protected:
        ~IWatcher() = default;
    };

    CCountChange();
    // The outermost change tells its watchers as it ends.
    ~CCountChange();
    CCountChange(const CCountChange&) = delete;
    CCountChange& operator=(const CCountChange&) = delete;

    [[nodiscard]] static bool IsUnderWay();
    // Within a change, until it ends: a watcher is told once, however often it asks. One that goes
    // before the change ends forgets it first.
    static void Watch(IWatcher& watcher);
    static void Forget(IWatcher& watcher);

    // Items a replay of a skin's build let go of, kept until the replay ends: the replay may ask for
    // them again, and an item asked for again is woken where it stands rather than built anew.
    class IParkedItems
    {
    public:
        // Destroys the items still kept.
        virtual void DestroyParkedItems() = 0;

    protected:
        ~IParkedItems() = default;
    };

    // The steps of a build under way on the calling thread: a skin's counts and links as it is made, or
    // replayed on a skin that stands already (settled, or a state that it takes). What they set follows
    // from the values asked for; nothing they set is asked for itself.
    class CBuildSteps
    {
    public:
        // A replay: the items that go are parked (ParkItems) rather than destroyed, and the items parked
        // still are destroyed as the outermost replay ends.
        explicit CBuildSteps(bool replay = false);
        ~CBuildSteps();
        CBuildSteps(const CBuildSteps&) = delete;
        CBuildSteps& operator=(const CBuildSteps&) = delete;

        [[nodiscard]] static bool AreUnderWay();
        [[nodiscard]] static bool AreReplayed();
        // The holder keeps items parked within the replay under way; told once, however often it asks.
        // One that goes before the replay ends forgets it first.
        static void ParkItems(IParkedItems& holder);
        static void ForgetParkedItems(IParkedItems& holder);

    private:
        bool m_replay;
    };
};
} // namespace Orvak::SkinEngine
