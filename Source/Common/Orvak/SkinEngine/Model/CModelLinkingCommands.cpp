/*
 * Runs queued commands in three phases and deletes them as it goes. Link empties the pre-link,
 * count and link lists in that order, so a command may queue work for its own list or a later one
 * and have it run in the same call. Work queued for a list already run stays there until the next
 * Link or Clear.
 */
#include "Orvak/SkinEngine/Model/CModelLinkingCommands.h"

#include "Orvak/Core/IMessageLog.h"

#include <memory>

namespace Orvak::SkinEngine
{
namespace
{
void LogStep(Core::IMessageLog* log, const char* text)
{
    if (log != nullptr)
        log->Log(Core::IMessageLog::kInfo, text, 0);
}

template <class C>
void DeleteAll(std::vector<C*>& commands)
{
    // Swapped out first, so that a destructor that queues a command or calls Clear does not
    // disturb the list being walked.
    std::vector<C*> doomed;
    doomed.swap(commands);
    for (C* command : doomed)
        delete command;
}
} // namespace

CModelLinkingCommands::~CModelLinkingCommands()
{
    Clear();
}

void CModelLinkingCommands::AddPreLinkCommand(Core::TIReturnCommand<bool>* command)
{
    if (command != nullptr)
        m_preLink.push_back(command);
}

void CModelLinkingCommands::AddCountCommand(Core::ICommand* command)
{
    if (command != nullptr)
        m_counts.push_back(command);
}

void CModelLinkingCommands::AddLinkCommand(Core::TIReturnCommand<bool>* command)
{
    if (command != nullptr)
        m_links.push_back(command);
}

// By index, taking each command out before it runs: a command may queue others, which then run too.
bool CModelLinkingCommands::RunAll(std::vector<Core::TIReturnCommand<bool>*>& commands)
{
    bool result = true;
    for (size_t i = 0; i < commands.size(); ++i)
    {
        // Owned here and its slot nulled before it runs, the command is deleted once, even if
        // Execute throws or calls Clear.
        std::unique_ptr<Core::TIReturnCommand<bool>> command(commands[i]);
        commands[i] = nullptr;
        // Execute stands on the left of && so that it runs after an earlier failure too; the other
        // way round, false would skip it.
        result = command->Execute() && result;
    }
    commands.clear();
    return result;
}

bool CModelLinkingCommands::Link(Core::IMessageLog* log)
{
    LogStep(log, "Pre-Linking objects (managing dynamic collections)...");
    bool result = RunAll(m_preLink);
    LogStep(log, "Setting up collections count...");
    for (size_t i = 0; i < m_counts.size(); ++i)
    {
        std::unique_ptr<Core::ICommand> command(m_counts[i]);
        m_counts[i] = nullptr;
        // A count command returns nothing, so it has no part in the result of Link.
        command->Execute();
    }
    m_counts.clear();
    LogStep(log, "Linking objects...");
    result = RunAll(m_links) && result;
    return result;
}

void CModelLinkingCommands::Clear()
{
    DeleteAll(m_preLink);
    DeleteAll(m_counts);
    DeleteAll(m_links);
}
} // namespace Orvak::SkinEngine
