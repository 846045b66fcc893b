#include "Platform/Foundation/DocumentOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <atomic>
#include <cerrno>

extern char** environ;

namespace Platform::Foundation
{
namespace
{
std::atomic<IDocumentOpener*> g_opener{nullptr};

IDocumentOpener& DesktopOpener()
{
    static CProgramOpener opener("xdg-open");
    return opener;
}
} // namespace

CProgramOpener::CProgramOpener(const char* program) : m_program(program ? program : "") {}

bool CProgramOpener::Open(const char* target)
{
    if (m_program.empty() || !target)
        return false;
    // The argument vector goes to the program as it is: no shell reads the target, so quotes,
    // blanks and "$(...)" in it are only characters of a file name or an address.
    std::string program = m_program;
    std::string argument = target;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv, environ) != 0)
        return false;
    int status = 0;
    while (waitpid(child, &status, 0) < 0)
    {
        if (errno != EINTR)
            return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

IDocumentOpener& GetDocumentOpener()
{
    IDocumentOpener* opener = g_opener.load(std::memory_order_acquire);
    return opener ? *opener : DesktopOpener();
}

void SetDocumentOpener(IDocumentOpener* opener)
{
    g_opener.store(opener, std::memory_order_release);
}
} // namespace Platform::Foundation
