#pragma once

#include <string>

namespace Platform::Foundation
{
// Opens a document or a web address with whatever the user's desktop associates with it.
class IDocumentOpener
{
public:
    virtual ~IDocumentOpener() = default;
    // True when the opener reports success. The target reaches it as one argument, whatever
    // characters it holds.
    virtual bool Open(const char* target) = 0;
};

// Runs a program with the target as its one argument, directly (never through a shell), waits for
// it and reports whether it exited with status 0. The program is looked up in PATH when its name
// holds no '/'. The desktop's opener is CProgramOpener("xdg-open").
class CProgramOpener final : public IDocumentOpener
{
public:
    explicit CProgramOpener(const char* program);
    bool Open(const char* target) override;

private:
    std::string m_program;
};

// The opener in use: the desktop's, unless one was installed.
[[nodiscard]] IDocumentOpener& GetDocumentOpener();

// Replaces the opener for the whole process; null restores the desktop's. The caller keeps the
// opener alive until it is replaced again. Tests install a recording opener so that nothing is
// ever launched.
void SetDocumentOpener(IDocumentOpener* opener);

// Installs an opener for the lifetime of the scope and restores the desktop's afterwards.
class CScopedDocumentOpener
{
public:
    explicit CScopedDocumentOpener(IDocumentOpener& opener) { SetDocumentOpener(&opener); }
    ~CScopedDocumentOpener() { SetDocumentOpener(nullptr); }
    CScopedDocumentOpener(const CScopedDocumentOpener&) = delete;
    CScopedDocumentOpener& operator=(const CScopedDocumentOpener&) = delete;
};
} // namespace Platform::Foundation
