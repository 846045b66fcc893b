#include "Orvak/DataModel/CValueTelling.h"

#include "Orvak/Core/ICommand.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <vector>

namespace Orvak::DataModel
{
namespace
{
// Nothing in it needs destroying when the thread ends: a thread-local object that did would keep the
// library that holds it loaded after it is closed. The commands that wait are made a list by the first
// and let go as they run.
struct STellings
{
    int depth = 0;
    std::vector<Core::ICommand*>* waiting = nullptr;
};

thread_local STellings t_tellings;
} // namespace

CValueTelling::CValueTelling() : m_exceptions(std::uncaught_exceptions())
{
    ++t_tellings.depth;
}

CValueTelling::~CValueTelling()
{
    STellings& tellings = t_tellings;
    if (--tellings.depth > 0 || tellings.waiting == nullptr)
        return;
    // Taken first: what a command sets off tells anew, and what waits for that telling runs as it ends.
    const std::unique_ptr<std::vector<Core::ICommand*>> waiting(tellings.waiting);
    tellings.waiting = nullptr;
    // A listener threw: nothing more is set off while the exception passes. What waited keeps waiting
    // where it waits (a count for the next change).
    if (std::uncaught_exceptions() > m_exceptions)
        return;
    for (Core::ICommand* command : *waiting)
        command->Execute();
}

bool CValueTelling::IsUnderWay()
{
    return t_tellings.depth > 0;
}

void CValueTelling::RunOnceTold(Core::ICommand& command)
{
    STellings& tellings = t_tellings;
    if (tellings.depth == 0)
    {
        command.Execute();
        return;
    }
    if (tellings.waiting == nullptr)
        tellings.waiting = new std::vector<Core::ICommand*>;
    if (std::find(tellings.waiting->begin(), tellings.waiting->end(), &command) == tellings.waiting->end())
        tellings.waiting->push_back(&command);
}
} // namespace Orvak::DataModel
