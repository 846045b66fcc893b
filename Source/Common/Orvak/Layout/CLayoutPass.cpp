#include "Orvak/Layout/CLayoutPass.h"

namespace Orvak::Layout
{
namespace
{
// The passes open on this thread and the followers waiting for the end of the outermost, in the order
// they came.
struct SPass
{
    int depth = 0;
    bool ending = false;
    TWaitingList<CLayoutPassFollower> followers;
};

thread_local SPass t_pass;
} // namespace

CLayoutPass::CLayoutPass()
{
    ++t_pass.depth;
}

CLayoutPass::~CLayoutPass()
{
    if (--t_pass.depth > 0 || t_pass.ending)
        return;
    // A follower may make others wait (a redraw handed up to a parent) or go (a widget deleted): each is
    // taken off the list before it runs, and the list is read again after each.
    t_pass.ending = true;
    while (CLayoutPassFollower* follower = t_pass.followers.First())
    {
        t_pass.followers.Remove(*follower);
        follower->OnLayoutPassEnd();
    }
    t_pass.ending = false;
}

bool CLayoutPass::IsOpen()
{
    return t_pass.depth > 0 || t_pass.ending;
}

CLayoutPassFollower::~CLayoutPassFollower()
{
    t_pass.followers.Remove(*this);
}

void CLayoutPassFollower::FollowPass()
{
    if (m_waitingLink.waiting)
        return;
    if (!CLayoutPass::IsOpen())
    {
        OnLayoutPassEnd();
        return;
    }
    t_pass.followers.Append(*this);
}
} // namespace Orvak::Layout
