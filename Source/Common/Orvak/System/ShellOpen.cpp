/*
 * Unquotes a target and passes it to the desktop's document opener.
 */
#include "Orvak/System/ShellOpen.h"

#include "Platform/Foundation/DocumentOpener.h"

#include <string>

namespace Orvak::System
{
bool ShellOpen(const char* target)
{
    if (!target)
        return false;
    std::string argument = target;
    const size_t length = argument.size();
    // A lone quote is both front and back, hence the length check.
    if (length >= 2 && argument.front() == '"' && argument.back() == '"')
        argument = argument.substr(1, length - 2);
    return Platform::Foundation::GetDocumentOpener().Open(argument.c_str());
}
} // namespace Orvak::System
