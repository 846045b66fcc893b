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

    // The steps of a build under way on the calling thread: a skin's counts and links as it is made, or
    // taken again as it is settled. What they set follows from the values asked for; nothing they set is
    // asked for itself.
    class CBuildSteps
    {
    public:
        // Taken again: steps of a skin that stands already (settled, or a state that it takes), which
        // start from the values asked for; what they set is no value of its own either.
        explicit CBuildSteps(bool takenAgain = false);
        ~CBuildSteps();
        CBuildSteps(const CBuildSteps&) = delete;
        CBuildSteps& operator=(const CBuildSteps&) = delete;

        [[nodiscard]] static bool AreUnderWay();
        [[nodiscard]] static bool AreTakenAgain();

    private:
        bool m_takenAgain;
    };
};
} // namespace Orvak::SkinEngine
