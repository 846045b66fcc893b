#pragma once

#include "Orvak/Core/IDisconnect.h"

#include <vector>

namespace Orvak::DataModel
{
// What every link and connection between model objects offers its owner besides its enabled flag:
// Disconnect lets go of the objects it joins, and a paused link ignores its objects' changes until
// it is resumed, which brings its objects up to date again.
class IDisconnectAndPause : public virtual Core::IDisconnect
{
public:
    ~IDisconnectAndPause() override = default;
    virtual void SetPaused(bool paused) = 0;
    // Resumes a paused link, bringing its objects up to date only where the link missed a change of
    // them while it was paused: one that missed nothing writes nothing, so that what others wrote
    // into its targets meanwhile stands, and a glide it runs goes on where it is. A link that cannot
    // tell resumes as SetPaused does.
    virtual void ResumeWhereMissed() { SetPaused(false); }
    // Whether the link reads the object whose most derived part stands at `object`. A link that cannot
    // tell answers false.
    [[nodiscard]] virtual bool ReadsFrom(const void* /*object*/) const { return false; }
    // Appends the objects the link reads and those it writes, each by its most derived part (as
    // ReadsFrom takes it): where a change of one of them goes on through the link. A link that cannot
    // tell appends nothing.
    virtual void ListEnds(std::vector<const void*>& /*reads*/, std::vector<const void*>& /*writes*/) const {}
    // Whether the link stands in an item of a collection, one of as many alike as the collection has items
    // (the model that holds it says so before it connects): its writes say so (CLinkWrite).
    void SetInItem(bool inItem) { m_inItem = inItem; }
    [[nodiscard]] bool IsInItem() const { return m_inItem; }

protected:
    // ResumeWhereMissed for a link that keeps its paused flag and whether it missed a change: a plain
    // resume where it did, else the flag alone.
    void ResumeKeeping(bool& paused, const bool& missed)
    {
        if (!paused)
            return;
        if (missed)
            SetPaused(false);
        else
            paused = false;
    }

private:
    bool m_inItem = false;
};
} // namespace Orvak::DataModel
