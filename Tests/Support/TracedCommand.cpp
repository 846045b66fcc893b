/*
 * Notes runs and deletion in a trace the test owns, which must outlive the command.
 */
#include "Support/TracedCommand.h"

#include <utility>

namespace OrvakTest
{
CTracedCommand::CTracedCommand(STrace& trace, std::thread::id expected, std::function<void()> action)
    : m_trace(trace), m_expected(expected), m_action(std::move(action))
{
}

CTracedCommand::~CTracedCommand()
{
    // Stored before deleted, so a test that sees deleted set also reads the final
    // deletedElsewhere.
    if (std::this_thread::get_id() != m_expected)
        m_trace.deletedElsewhere = true;
    m_trace.deleted = true;
}

void CTracedCommand::Execute()
{
    if (std::this_thread::get_id() != m_expected)
        m_trace.ranElsewhere = true;
    ++m_trace.runs;
    if (m_action)
        m_action();
}
} // namespace OrvakTest
