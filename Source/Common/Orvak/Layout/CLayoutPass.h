#pragma once

#include "Orvak/Layout/TWaitingList.h"

namespace Orvak::Layout
{
// While one lives on a thread, a layout pass runs there. The layout opens one for each of its own passes
// (a batch with the requests it carries out, a request carried out at once, a layout), and a caller that
// changes many cells at once may open one around the whole change. Passes nest: the outermost one ends
// the pass.
//
// The layers above defer to the end of the pass what would otherwise be worked out for each cell that
// the pass places: a pass that places a thousand widgets then asks for their redraw once, not a
// thousand times.
class CLayoutPass
{
public:
    CLayoutPass();
    // The outermost pass runs, once each, the followers waiting for its end, in the order they came.
    ~CLayoutPass();
    CLayoutPass(const CLayoutPass&) = delete;
    CLayoutPass& operator=(const CLayoutPass&) = delete;

    // Whether a pass runs on this thread (its followers included, until each has run).
    [[nodiscard]] static bool IsOpen();
};

// Work that waits for the end of the pass under way on its thread.
class CLayoutPassFollower
{
public:
    CLayoutPassFollower() = default;
    CLayoutPassFollower(const CLayoutPassFollower&) = delete;
    CLayoutPassFollower& operator=(const CLayoutPassFollower&) = delete;

    // Waits, once however often it is asked, for the end of the pass: OnLayoutPassEnd then runs. Without
    // a pass under way it runs at once.
    void FollowPass();
    [[nodiscard]] bool IsFollowingPass() const { return m_waitingLink.waiting; }

protected:
    // A follower that goes stops waiting.
    virtual ~CLayoutPassFollower();
    virtual void OnLayoutPassEnd() = 0;

private:
    friend class CLayoutPass;
    template <class>
    friend class TWaitingList;

    TWaitingLink<CLayoutPassFollower> m_waitingLink;
};
} // namespace Orvak::Layout
