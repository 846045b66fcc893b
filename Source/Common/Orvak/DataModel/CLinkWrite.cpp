/*
 * Keeps a per-thread stack of the writes under way, linked through m_outer. Construction pushes
 * and destruction pops, so writes must end in reverse order on their own thread.
 */
#include "Orvak/DataModel/CLinkWrite.h"

namespace Orvak::DataModel
{
namespace
{
thread_local const CLinkWrite* t_innermost = nullptr;
} // namespace

CLinkWrite::CLinkWrite(const void* writer, bool inItem) : m_writer(writer), m_inItem(inItem), m_outer(t_innermost)
{
    t_innermost = this;
}

CLinkWrite::~CLinkWrite()
{
    t_innermost = m_outer;
}

const void* CLinkWrite::GetWriter()
{
    return t_innermost != nullptr ? t_innermost->m_writer : nullptr;
}

const CLinkWrite* CLinkWrite::GetInnermost()
{
    return t_innermost;
}
} // namespace Orvak::DataModel
