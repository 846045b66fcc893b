// Reading files: the parse of a main file, nested files, and the messages of the XML reader.

#include "Orvak/CoreUtilities/CMemMessageLog.h"
#include "Orvak/SkinEngine/Parser/CSkinFileReader.h"
#include "Orvak/SkinEngine/Parser/CSkinParser.h"
#include "Orvak/SkinEngine/Parser/CParsedTemplateNodeInstance.h"
#include "Orvak/SkinEngine/Parser/CStackGuard.h"
#include "Orvak/System/CFilePath.h"

#include <xercesc/util/PlatformUtils.hpp>

#include <algorithm>
#include <climits>
#include <clocale>
#include <locale.h>
#include <mutex>
#include <utility>

namespace Orvak::SkinEngine
{
using Orvak::Core::CCharString;
using Orvak::Core::IMessageLog;
using Orvak::System::CFilePath;

namespace
{
// The XML library is started by the first reader of the process, whatever the thread: its own start-up
// is not safe to run from two threads at once. Its start builds tables over the whole of Unicode, which
// costs more than reading a model, so once started it stays started until the module is unloaded (or
// the process ends) rather than being stopped by the last reader and started again by the next.
class CXMLLibraryUse
{
public:
    CXMLLibraryUse()
    {
        const std::lock_guard<std::mutex> lock(Mutex());
        if (Users() == 0)
        {
            try
            {
                xercesc::XMLPlatformUtils::Initialize();
            }
            catch (...)
            {
                return;
            }
            // Made after the lock, so it is destroyed before it.
            static CKeptStarted kept;
        }
        ++Users();
        m_started = true;
    }

    ~CXMLLibraryUse()
    {
        if (!m_started)
            return;
        const std::lock_guard<std::mutex> lock(Mutex());
        if (--Users() == 0)
            xercesc::XMLPlatformUtils::Terminate();
    }

    CXMLLibraryUse(const CXMLLibraryUse&) = delete;
    CXMLLibraryUse& operator=(const CXMLLibraryUse&) = delete;

    [[nodiscard]] bool IsStarted() const { return m_started; }

private:
    // One use held from the first start to the module's end.
    struct CKeptStarted
    {
        CKeptStarted() { ++Users(); }
        ~CKeptStarted()
        {
            const std::lock_guard<std::mutex> lock(Mutex());
            if (--Users() == 0)
                xercesc::XMLPlatformUtils::Terminate();
        }
        CKeptStarted(const CKeptStarted&) = delete;
        CKeptStarted& operator=(const CKeptStarted&) = delete;
    };

    static std::mutex& Mutex()
    {
        static std::mutex mutex;
        return mutex;
    }

    static int& Users()
    {
        static int users = 0;
        return users;
    }

    bool m_started = false;
};

// Number texts of skins always use "." whatever the user's locale. Only the reading thread switches, so
// the audio thread and the host never see another locale.
class CThreadClassicLocale
{
public:
    CThreadClassicLocale() : m_classic(newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr)))
    {
        if (m_classic)
            m_previous = uselocale(m_classic);
    }

    ~CThreadClassicLocale()
    {
        if (!m_classic)
            return;
        uselocale(m_previous);
        freelocale(m_classic);
    }

    CThreadClassicLocale(const CThreadClassicLocale&) = delete;
    CThreadClassicLocale& operator=(const CThreadClassicLocale&) = delete;

private:
    locale_t m_classic;
    locale_t m_previous = static_cast<locale_t>(nullptr);
};

CCharString NormalizedPath(const char* path)
{
    CFilePath normalized(path);
    normalized.Normalize();
    CCharString text;
    text.Attach(normalized.Detach());
    return text;
}
} // namespace

bool StartXMLLibrary()
{
    const CXMLLibraryUse library;
    return library.IsStarted();
}

bool CSkinParser::Parse(const char* path)
{
    CStackGuard::NoteThreadStack();
    const CXMLLibraryUse library;
    BeginParse();
    bool result = false;
    if (!library.IsStarted())
    {
        LogMessage(IMessageLog::kError, "Unknown internal error");
    }
    else
    {
        const CThreadClassicLocale locale;
        CFilePath normalized(path);
        normalized.Normalize();
        m_rootFolder.Attach(normalized.GetFolder());
        result = ParseFile(path);
    }
    EndParse();
    return result;
}

void CSkinParser::BeginParse()
{
    ResetRepeat();
    m_inTemplate = false;
    m_templateUses.clear();
    m_dispatchingBaseType = false;
    m_producedElements = 0;
    m_producedText = 0;
    m_reportedTooManyElements = false;
    m_reportedTooMuchText = false;
    m_reportedTooDeep = false;
    m_reportedTooLong = false;
    m_reportedOutOfStack = false;
    m_reportedFilesTooDeep = false;
    m_elementsDispatched = 0;
    m_filesRead = 0;
    m_bytesRead = 0;
    m_workExhausted.clear();
    m_includedOnce.clear();
    m_namedFiles.clear();
    m_namedFamilies.clear();
    m_rootSeen = false;
    m_inDefine = false;
    m_inUndefine = false;
    m_depth = 0;
    m_definitionChain = 0;
    m_refusedElements.clear();
    m_ok = true;
}

void CSkinParser::EndParse()
{
    HandOverNamedFiles();
    // Uses still open would resume templates about to be deleted.
    m_templateUses.clear();
    m_templateRecorder.Clear();
    m_inTemplate = false;
    ResetRepeat();
    m_definitions.Clear();
    m_variables.Clear();
    m_localVariables.clear();
    m_refusedElements.clear();
    m_includedOnce.clear();
    m_rootSeen = false;
    m_inDefine = false;
    m_inUndefine = false;
    m_rootFolder.Clear(true);
    m_depth = 0;
}

bool CSkinParser::ParseFile(const char* path)
{
    if (!path)
        path = "";
    if (CStackGuard::IsExhausted())
    {
        ReportOutOfStack(std::string(path) + ": files", "the file is not read");
        return false;
    }
    const CCharString savedFile = m_currentFile;
    CSkinFileReader* const savedReader = m_reader;
    m_currentFile = NormalizedPath(path);
    const bool result = ReadFile(path);
    m_reader = savedReader;
    m_currentFile = savedFile;
    return result;
}

bool CSkinParser::ReadFile(const char* path)
{
    // Once the work is done, what is left (files including files, mostly) is not even looked at.
    if (IsWorkExhausted())
        return false;
    // Every try counts, refused ones too: files that cannot be read say so once each.
    if (m_filesRead >= kMaxFilesRead)
    {
        StopWork(std::string(path) + ": not read: one parse reads at most " + std::to_string(kMaxFilesRead) +
                 " files, each inclusion counting; the parse stops here");
        return false;
    }
    ++m_filesRead;
    if (!FileExists(path))
    {
        LogMessage(IMessageLog::kError, std::string(path) + ": file does not exist");
        return false;
    }
    std::string document;
    CSkinFileReader::SFileIdentity identity;
    if (!CSkinFileReader::LoadFile(path, kMaxFileSize, document, identity))
    {
        LogMessage(IMessageLog::kError, std::string(path) + ": file cannot be read");
        return false;
    }
    if (document.size() > static_cast<size_t>(kMaxBytesRead) - m_bytesRead)
    {
        StopWork(std::string(path) + ": not read: the files of one parse hold at most " +
                 std::to_string(kMaxBytesRead) + " bytes together; the parse stops here");
        return false;
    }
    m_bytesRead += document.size();
    const std::pair<uint64_t, uint64_t> file(identity.device, identity.inode);
    if (std::find(m_openFiles.begin(), m_openFiles.end(), file) != m_openFiles.end())
    {
        LogMessage(IMessageLog::kError, std::string(path) + ": file includes itself (directly or through other files)");
        return false;
    }
    if (m_openFiles.size() >= static_cast<size_t>(kMaxNestedFiles))
    {
        // Once: includes that fan out meet the bound thousands of times.
        if (!std::exchange(m_reportedFilesTooDeep, true))
            LogMessage(IMessageLog::kError, std::string(path) + ": files nested too deeply (more than " +
                                                std::to_string(kMaxNestedFiles) + ")");
        return false;
    }
    // Recorded content replayed outside a parse may read files too: it needs the library and the locale
    // as much as a parse does (both are only counted again inside one).
    const CXMLLibraryUse library;
    if (!library.IsStarted())
    {
        LogMessage(IMessageLog::kError, "Unknown internal error");
        return false;
    }
    const CThreadClassicLocale locale;

    // A chain of definitions that led to this file goes on counting inside it: every link of it is still
    // on the stack.
    m_openFiles.push_back(file);
    CSkinFileReader reader(*this);
    m_reader = &reader;
    const bool read = reader.Read(document);
    m_reader = nullptr;
    m_openFiles.pop_back();
    return read && m_ok;
}

bool CSkinParser::FileExists(const char* path)
{
    if (!path || !*path)
        return false;
    const auto cached = m_fileExists.find(path);
    if (cached != m_fileExists.end())
        return cached->second;
    const bool exists = CFilePath::Exists(path);
    m_fileExists.emplace(path, exists);
    return exists;
}

void CSkinParser::ClearFileExistsCache()
{
    m_fileExists.clear();
}

int CSkinParser::GetCurrentLineNumber() const
{
    return m_reader ? m_reader->GetLineNumber() : 0;
}

std::string CSkinParser::CurrentFileText() const
{
    // Files under the root folder are named relative to it, so messages read the same on every machine.
    CFilePath file(m_currentFile.GetString());
    if (m_rootFolder.GetLength() > 0)
        file.MakeRelative(m_rootFolder.GetString());
    else
        file.Normalize();
    return file.GetString();
}

void CSkinParser::LogReaderMessage(int kind, const std::string& position, const char* message)
{
    LogMessage(kind, position + message + " (" + CurrentFileText() + ")");
}

bool CSkinParser::CountDispatched()
{
    if (m_elementsDispatched < LONG_MAX)
        ++m_elementsDispatched;
    if (m_elementsDispatched > kMaxElements && !IsWorkExhausted())
    {
        StopWork("Line " + std::to_string(GetCurrentLineNumber()) +
                 ": too many elements: one parse dispatches at most " + std::to_string(kMaxElements) +
                 " elements, read from files or produced; the parse stops here (" + CurrentFileText() + ")");
    }
    if (!IsWorkExhausted())
        return true;
    // Replays resumed after the stop go no further than the element that resumed them.
    CTemplateReplay::AbandonReplaysInProgress();
    return false;
}

void CSkinParser::StopAtBound(const std::string& what, bool named)
{
    if (IsWorkExhausted())
        return;
    const std::string report =
        "Line " + std::to_string(GetCurrentLineNumber()) + ": " + what + "; the parse stops here (" + CurrentFileText() + ")";
    if (named)
    {
        StopWork(report);
        return;
    }
    m_workExhausted = report;
    m_ok = false;
    CTemplateReplay::AbandonReplaysInProgress();
}

void CSkinParser::StopWork(const std::string& report)
{
    m_workExhausted = report;
    m_ok = false;
    LogMessage(IMessageLog::kError, report);
    CTemplateReplay::AbandonReplaysInProgress();
}

void CSkinParser::ReportOutOfStack(const std::string& what, const char* consequence)
{
    if (m_reportedOutOfStack)
        return;
    m_reportedOutOfStack = true;
    LogReaderMessage(IMessageLog::kError, "Line " + std::to_string(GetCurrentLineNumber()) + ": ",
                     (what + " nested too deeply for the thread's stack; " + consequence).c_str());
}
} // namespace Orvak::SkinEngine
