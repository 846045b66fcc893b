// The stand-in host's program. It answers --help and a bad command line itself, with nothing but the
// standard library: the run lives in the host's module beside the program (the host library, the
// analyser and the platform under it), loaded only when the command line asks for a run.

#include "Host/HostCommandLine.h"
#include "Host/HostRun.h"

#include <dlfcn.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

namespace
{
// The whole help, made at build time from the analyser's own parameter rows.
#include "HostHelpText.inc"

// The host's module: beside the program, wherever the two were copied together.
constexpr const char* kModuleFile = "liborvak_host.so";
constexpr const char* kModuleEntry = "OrvakRunHostProgram";

int RunModule(int argc, char** argv)
{
    std::error_code failure;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", failure);
    const std::filesystem::path module = failure ? std::filesystem::path(kModuleFile) : program.parent_path() / kModuleFile;
    void* handle = dlopen(module.c_str(), RTLD_LAZY | RTLD_LOCAL);
    using Entry = int (*)(int, char**);
    auto entry = handle != nullptr ? reinterpret_cast<Entry>(dlsym(handle, kModuleEntry)) : nullptr;
    if (entry == nullptr)
    {
        // The loader's reason starts with the path, which the message gives once.
        const char* error = dlerror();
        std::string reason = error != nullptr ? error : "it has no entry point";
        const std::string prefix = module.string() + ": ";
        if (reason.compare(0, prefix.size(), prefix) == 0)
            reason.erase(0, prefix.size());
        std::cerr << Host::kProgram << ": cannot load the host's module '" << module.string() << "' (" << reason
                  << "); it belongs beside the program\n";
        return Host::kExitFailure;
    }
    // Kept loaded: the run's threads and handlers are done with it only when the process ends.
    return entry(argc, argv);
}
} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0));
    std::string error;
    switch (Host::ReadCommandLine(args, error))
    {
    case Host::ECommandLine::UsageError:
        return Host::Usage(std::cerr, error);
    case Host::ECommandLine::Help:
        std::cout << kHostHelpText;
        std::cout.flush();
        return std::cout ? Host::kExitSuccess : Host::kExitFailure;
    case Host::ECommandLine::Failure:
        std::cerr << Host::kProgram << ": " << error << "\n";
        return Host::kExitFailure;
    case Host::ECommandLine::Run:
        break;
    }
    return RunModule(argc, argv);
}
