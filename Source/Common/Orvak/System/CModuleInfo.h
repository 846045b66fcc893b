#pragma once

namespace Orvak::System
{
// The loaded module (the program or a shared library) that holds a code address: its load address
// and its file. The plug-in finds its data folder beside its own module file this way.
class CModuleInfo
{
public:
    // The module holding the address. When the loader knows no module there, the handle stays the
    // given address and the path is the main program's.
    explicit CModuleInfo(void* address);
    CModuleInfo(const CModuleInfo& other);
    CModuleInfo& operator=(const CModuleInfo& other);
    ~CModuleInfo();

    // The module's file path; the empty text when none is known.
    [[nodiscard]] const char* GetPath() const;
    [[nodiscard]] void* GetHandle() const;
    // Points into the path, after its last '/'.
    [[nodiscard]] const char* GetFileName() const;

    // The module that holds the address; null means the module holding this code. An address that
    // belongs to no module gives a null handle and the main program's path.
    [[nodiscard]] static CModuleInfo GetCurrentModule(const void* address);

private:
    void* m_handle;
    char* m_path;
};
} // namespace Orvak::System
