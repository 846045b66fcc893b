#pragma once

#include "Orvak/Core/ICommand.h"

#include <vector>

namespace Orvak::Core
{
class IMessageLog;
}

namespace Orvak::SkinEngine
{
// The connect commands a MODEL section queues while it is read, run when it closes: first the pre-link
// commands (for-each collections to the collections they walk), then the count commands (collection
// counts, so that their items exist), then the link commands (every other connection, which may name
// objects that collection items created). The lists own their commands; each is deleted right after it
// ran, and whatever never ran is deleted by Clear or with the lists.
class CModelLinkingCommands
{
public:
    CModelLinkingCommands() = default;
    CModelLinkingCommands(const CModelLinkingCommands&) = delete;
    CModelLinkingCommands& operator=(const CModelLinkingCommands&) = delete;
    ~CModelLinkingCommands();

    void AddPreLinkCommand(Core::TIReturnCommand<bool>* command);
    void AddCountCommand(Core::ICommand* command);
    void AddLinkCommand(Core::TIReturnCommand<bool>* command);

    // Runs every command of the three lists in order, telling the log (null allowed) at info level as
    // each list starts. A failed command stops nothing; the result is true when every one succeeded.
    bool Link(Core::IMessageLog* log);
    // Deletes the commands that did not run.
    void Clear();

    [[nodiscard]] bool IsEmpty() const { return m_preLink.empty() && m_counts.empty() && m_links.empty(); }

private:
    static bool RunAll(std::vector<Core::TIReturnCommand<bool>*>& commands);

    std::vector<Core::TIReturnCommand<bool>*> m_preLink;
    std::vector<Core::ICommand*> m_counts;
    std::vector<Core::TIReturnCommand<bool>*> m_links;
};
} // namespace Orvak::SkinEngine
