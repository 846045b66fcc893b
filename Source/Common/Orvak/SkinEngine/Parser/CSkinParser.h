#pragma once

#include "Orvak/Containers/CNamedAttributes.h"
#include "Orvak/Core/CCharString.h"
#include "Orvak/Core/ICommand.h"
#include "Orvak/Serialization/ISerializable.h"
#include "Orvak/SkinEngine/Parser/CDefineParser.h"
#include "Orvak/SkinEngine/Parser/CTemplateParser.h"
#include "Orvak/SkinEngine/Parser/IParsedTemplate.h"
#include "Orvak/SkinEngine/Parser/IParserElementHandler.h"
#include "Platform/Runtime/ReadFileLog.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace Orvak::CoreUtilities
{
class CMemMessageLog;
}

namespace Orvak::SkinEngine
{
class CSkinFileReader;
class IConstantFormulaEvaluator;

// Reads skin and model files and hands every element to the handler its owner registered for the
// element's name, after applying the reserved elements of the skin language: includes, variables,
// definitions, templates, repeats and scripts.
//
// An owner sets the root element name and resets the handler table (in either order), registers its
// handlers, hands in its variables and calls Parse; handlers, variables and the root name must be set
// again before every Parse, since a parse ends by forgetting variables and definitions.
//
// Every problem goes to the message log given to the constructor (level 0 error, 1 warning, 2 info);
// nothing is thrown to the caller. A parser is used by one thread at a time and takes no locks. While it
// reads, that thread (and only that thread) runs in the "C" locale.
class CSkinParser : public virtual IParserElementHandler
{
public:
    using CStartHandler = Orvak::Core::TIArgReturnCommand<bool, const Orvak::Containers::IConstNamedAttributes&>;
    using CEndHandler = Orvak::Core::TIReturnCommand<bool>;

    // The part of the parse state that item factories copy into fresh parsers, so that relative file
    // names resolve as they did in the skin being parsed: "rootFilePath" (the root folder) and
    // "currentFile".
    class CPublicState : public virtual Orvak::Serialization::ISerializable
    {
    public:
        explicit CPublicState(CSkinParser& parser);
        ~CPublicState() override;

        bool Serialize(Orvak::Serialization::IWriteDataStream& stream) const override;
        // True only when both texts were read; each one read is set.
        bool DeSerialize(const Orvak::Serialization::IReadDataStream& stream) override;

    private:
        CSkinParser& m_parser;
    };

    // Every nested file, link of a definition chain and replayed node (CTemplateReplay::kMaxNesting) takes
    // stack, a few kilobytes for a file and some hundred bytes for the others. These bounds keep the depth
    // of any skin finite; on a thread whose stack is smaller than that depth needs, CStackGuard refuses the
    // deeper levels first and the parse fails.
    //
    // Files open inside one another. A file that includes itself is refused by itself; this bounds the
    // nesting of distinct files (said once a parse).
    static constexpr int kMaxNestedFiles = 16;
    // Definitions based on definitions: bounds the dispatch of very long chains (loops are refused when
    // they are defined).
    static constexpr int kMaxDefinitionChain = 128;
    // Elements open at once in one file, as deep as saved state may nest: the reader is stopped past it.
    static constexpr int kMaxElementDepth = 256;
    // Files larger than this are refused rather than read into memory.
    static constexpr long kMaxFileSize = 64L * 1024 * 1024;
    // What templates and repeats may produce in one parse, however they multiply one another: elements
    // (each repeat iteration counting as one too), and attribute text (that of produced elements and all
    // text that variables insert anywhere). Beyond either, the rest is left out and the parse fails.
    // Content replayed into the parser outside a parse counts from the last parse on. Replays also nest
    // no deeper than CTemplateReplay::kMaxNesting, and record no deeper than CTemplateNode::kMaxDepth.
    static constexpr long kMaxProducedElements = 100000;
    static constexpr size_t kMaxProducedText = 64 * 1024 * 1024;
    // A template may be used inside its own replay this many times (within CTemplateReplay::kMaxNesting);
    // the next use is refused with a warning.
    static constexpr int kMaxTemplateRecursion = 256;
    // The whole work of one parse, however includes, templates and repeats multiply one another: the
    // files read (every inclusion counts, of a file read before or of one that cannot be read), their
    // bytes together, and the elements dispatched, read from files or produced. Past any of them the
    // parse stops where it is and fails with an error naming the bound. Work done outside a parse counts
    // from the last parse on, as production does.
    static constexpr int kMaxFilesRead = 1024;
    static constexpr long kMaxBytesRead = 128L * 1024 * 1024;
    static constexpr long kMaxElements = 1000000;

    // The log is not owned; it must outlive the parser (null: messages are dropped).
    explicit CSkinParser(Orvak::CoreUtilities::CMemMessageLog* log);
    ~CSkinParser() override;
    CSkinParser(const CSkinParser&) = delete;
    CSkinParser& operator=(const CSkinParser&) = delete;

    // The name the main file's first element must have ("SKIN", "MODEL"); empty disables the checks.
    void SetRootElementName(const char* name);

    // Empties the handler table and registers the reserved elements again.
    void ResetElementHandlers();
    // The parser takes ownership of the command and replaces (deleting) any handler of the name, reserved
    // ones included. A null name deletes the command; a null command is refused. Both give false.
    bool RegisterElementStartHandler(const char* name, CStartHandler* command);
    bool RegisterElementEndHandler(const char* name, CEndHandler* command);
    void RemoveElementStartHandler(const char* name);
    void RemoveElementEndHandler(const char* name);

    // A skin variable for the next parse (replacing one of the same name); gone when that parse ends.
    void DefineVariable(const char* name, const char* value);

    // The name of the element the reader reported last (replayed elements do not change it while a file
    // is read); while none is, the element dispatched last. Handlers prefix their messages with it.
    [[nodiscard]] const char* GetCurrentElementName() const;

    // What evaluates the "formula" attributes and the integer attributes of the reserved elements: the
    // formula language's constants unless another is set. Not owned; it must outlive the parses. With null,
    // every formula is reported as invalid.
    void SetConstantFormulaEvaluator(const IConstantFormulaEvaluator* evaluator);

    // Reads the file at path as the main file. True when the XML library started, every file exists and
    // was read to its end, and every element dispatch succeeded. A file that could not be read to its end
    // (a fatal XML error, bytes not of its encoding, truncated text, a refused document type declaration,
    // elements nested too deeply) fails the parse, as does a definition that would lead back to itself;
    // what was dispatched before stays dispatched, and every message is in the log. Warnings and
    // non-fatal errors of the XML text only go to the log.
    bool Parse(const char* path);

    [[nodiscard]] CPublicState& GetPublicState();

    // Whether the file can be accessed; answers are cached by exact path text until the cache is cleared.
    // A null or empty path gives false.
    bool FileExists(const char* path);
    void ClearFileExistsCache();

    // File attributes as full paths under the root folder: array-new texts owned by the caller, or null.
    // Name parts are joined without separator into attribute names; a null part counts as empty.
    //
    // The attribute name + suffix; else the attribute name with the insertion put before its extension.
    // Nothing is tested for existence.
    char* GetFilePathAttribute(const Orvak::Containers::IConstNamedAttributes& attributes, const char* name,
                               const char* suffix, const char* insertion);
    // The attribute named by all the parts, untested; else the first existing file derived from fewer and
    // fewer of the parts (see FindExistingFilePath).
    char* FindFilePathAttribute(const Orvak::Containers::IConstNamedAttributes& attributes, const char* const* parts,
                                int partCount);
    // The attribute named by all the parts and all the suffixes, untested; else the first existing file
    // derived from fewer and fewer of the parts, each followed by fewer and fewer of the suffixes (the
    // first ones dropped first).
    char* FindFilePathAttributeWithSuffixes(const Orvak::Containers::IConstNamedAttributes& attributes,
                                            const char* const* parts, int partCount, const char* const* suffixes,
                                            int suffixCount);
    // The first existing file among: the attribute named by all the parts, then the attribute named by all
    // but the last part with the last part inserted before its extension, and so on down to the attribute
    // named by the first part with all the others inserted.
    char* FindExistingFilePath(const Orvak::Containers::IConstNamedAttributes& attributes, const char* const* parts,
                               int partCount);

    // Whether an attribute of that name holds a file's name, resolved under the root folder as the
    // file attributes above resolve it: "file" (included files, fonts), "cursor", and the pictures
    // ("image", "thumb_image", "background_image", each with any of the parts of states, masks and
    // frame pieces joined to it: SkinFileAttributes.h). Each such value of the files a parse reads,
    // unless a variable is still in it, is noted as named by the file being read
    // (Platform::Runtime::CReadFileLog), whether or not anything loads it: an item not built at this
    // run, or a REPEAT's body of any count, names its pictures all the same. So is every file that the
    // searches above may read in a picture's stead, the value with parts put before its extension
    // ("knob_hover.png", "knob_mask.png" for image="knob.png"). A system cursor names no file.
    static bool IsFileAttribute(const char* name);

    // An integer attribute: a decimal integer, a constant formula (its value truncated toward zero) or
    // absent (0). False, with an error naming the line, for anything else, a value outside the int range
    // included; the value is then left as it was.
    bool ReadIntegerAttribute(const char* name, const Orvak::Containers::IConstNamedAttributes& attributes,
                              int& value);

    // Records the content of the element whose start handler calls it: the elements that follow, as far as
    // the element's end, go to the recording instead of to their handlers, after definitions, templates and
    // variables have been applied. The attribute set is not owned; EndContentRecording hands it back. Does
    // nothing while a recording is in progress.
    void BeginContentRecording(Orvak::Containers::CNamedAttributes* attributes);
    // The recorded content, owned by the caller, and through the out argument (when not null) the attribute
    // set handed in; null for both when nothing is being recorded.
    IParsedTemplate* EndContentRecording(Orvak::Containers::CNamedAttributes** attributes);

    // The dispatch of one element; the result is ANDed into the parse result.
    bool OnElementStart(const char* name, Orvak::Containers::INamedAttributes& attributes) override;
    bool OnElementEnd(const char* name) override;

    // Whether templates and repeats have produced all they may since the last parse (replays outside a
    // parse included): what they produce now is left out.
    [[nodiscard]] bool IsProductionExhausted() const;
    // Whether the work since the last parse passed one of its bounds (kMaxFilesRead, kMaxBytesRead,
    // kMaxElements): nothing more is read, dispatched or produced until the next parse. The error that
    // said so, empty while the work goes on.
    [[nodiscard]] bool IsWorkExhausted() const { return !m_workExhausted.empty(); }
    [[nodiscard]] const std::string& GetWorkExhaustedReport() const { return m_workExhausted; }
    // For the bounds that element handlers keep on what a parse makes: stops the parse where it is, as a
    // bound of its work does, with an error naming the line and file being read and then `what` (unless
    // `named` is false: the bound was named elsewhere). Once the work is done, nothing more is said.
    void StopAtBound(const std::string& what, bool named = true);

private:
    friend class CSkinFileReader;

    // A name and the depth at which it was declared or met.
    struct SScopedName
    {
        int depth = 0;
        Orvak::Core::CCharString name;
    };

    // An element that used a template, still open: the depth at which its end arrives, its name, the
    // replay waiting for that end (null when there is nothing left to replay), and the elements the REPEAT
    // recorder held open when its start had been replayed (-1 when none was recording).
    struct STemplateUse
    {
        int depth = 0;
        Orvak::Core::CCharString name;
        std::unique_ptr<IParsedTemplateInstance> instance;
        int repeatOpenElements = -1;
    };

    void RegisterReservedElements();
    void ClearElementHandlers();
    [[nodiscard]] CStartHandler* FindStartHandler(const char* name) const;
    [[nodiscard]] CEndHandler* FindEndHandler(const char* name) const;

    bool DispatchElementStart(const char* name, Orvak::Containers::INamedAttributes& attributes);
    bool DefineElement(const char* name, Orvak::Containers::INamedAttributes& attributes);
    bool CheckRootElement(const char* name);
    bool DispatchAsBaseType(const char* name, const char* baseType, Orvak::Containers::INamedAttributes& attributes);
    bool RunStartHandler(const char* name, Orvak::Containers::INamedAttributes& attributes);
    bool DispatchElementEnd(const char* name);
    bool RunEndHandler(const char* name);
    void RefuseElement(const char* name);
    bool SubstituteVariables(Orvak::Containers::INamedAttributes& attributes);
    void DropLocalVariables();

    // Reserved elements.
    bool OnIncludeStart(const Orvak::Containers::IConstNamedAttributes& attributes);
    bool OnIncludeOnceStart(const Orvak::Containers::IConstNamedAttributes& attributes);
    bool OnDefineStart(const Orvak::Containers::IConstNamedAttributes& attributes);
    bool OnDefineEnd();
    bool OnUndefineStart(const Orvak::Containers::IConstNamedAttributes& attributes);
    bool OnUndefineEnd();
    bool OnVariableStart(const Orvak::Containers::IConstNamedAttributes& attributes);
    bool OnLocalVariableStart(const Orvak::Containers::IConstNamedAttributes& attributes);
    bool OnScriptStart(const Orvak::Containers::IConstNamedAttributes& attributes);
    [[nodiscard]] std::optional<float> EvaluateConstantFormula(const char* formula) const;
    bool OnTemplateStart(const Orvak::Containers::IConstNamedAttributes& attributes);
    bool OnTemplateEnd();
    bool OnRepeatStart(const Orvak::Containers::IConstNamedAttributes& attributes);
    bool OnRepeatEnd();

    // Templates, repeats and what they produce.
    bool UseTemplate(const char* name, IParsedTemplate& usedTemplate, Orvak::Containers::INamedAttributes& attributes);
    void PushTemplateUse(const char* name, std::unique_ptr<IParsedTemplateInstance> instance);
    [[nodiscard]] bool IsEndOfTemplateUse(const char* name) const;
    bool EndTemplateUse(const char* name);
    bool ReplayRepeatBody(IParsedTemplate& body, const char* indexName, const char* index);
    void ResetRepeat();
    bool CountProduced(long elements, size_t text);
    // Counts one element dispatched, a file about to be read and its bytes; false, with the error said
    // once, when that passes a bound of the parse's work.
    bool CountDispatched();
    bool CountFileRead(const char* path, size_t bytes);
    void StopWork(const std::string& report);
    bool ReportLeftOut(const char* name, unsigned long tooDeepBefore, unsigned long tooLongBefore,
                       unsigned long outOfStackBefore);
    [[nodiscard]] char* FilePathOf(const Orvak::Containers::IConstNamedAttributes& attributes, const char* name) const;
    // The file paths of one search's attributes, each resolved once.
    class CSearchPaths;
    char* FindExistingFilePath(const char* const* parts, int partCount, CSearchPaths& paths);
    void NoteNamedFiles(const Orvak::Containers::IConstNamedAttributes& attributes);
    void HandOverNamedFiles();
    // The same for an element of a REPEAT's body, recorded as it was read.
    void NoteNamedFilesOfRepeated(const char* name, const Orvak::Containers::IConstNamedAttributes& attributes);

    // Reading.
    void BeginParse();
    void EndParse();
    bool ParseFile(const char* path);
    bool ReadFile(const char* path);
    [[nodiscard]] int GetCurrentLineNumber() const;
    // The file being read, as messages name it.
    [[nodiscard]] std::string CurrentFileText() const;
    void LogReaderMessage(int kind, const std::string& position, const char* message);
    // What went too deep for the thread's stack and what became of it, once per parse with the file and
    // line being read (see CStackGuard).
    void ReportOutOfStack(const std::string& what, const char* consequence);

    void LogMessage(int kind, const std::string& text) const;

    // Handler tables, by exact name.
    std::unordered_map<std::string, std::unique_ptr<CStartHandler>> m_startHandlers;
    std::unordered_map<std::string, std::unique_ptr<CEndHandler>> m_endHandlers;
    Orvak::CoreUtilities::CMemMessageLog* m_log;
    const IConstantFormulaEvaluator* m_formulaEvaluator;

    // Dispatch state of the parse.
    bool m_ok = true;
    Orvak::Core::CCharString m_currentElementName;
    bool m_rootSeen = false;
    CDefineParser m_definitions;
    CTemplateParser m_templateRecorder;
    CTemplateParser m_repeatRecorder;
    int m_repeatCount = 0;
    int m_repeatStart = 0;
    Orvak::Core::CCharString m_repeatIndexList;
    Orvak::Core::CCharString m_repeatIndexName;
    bool m_inRepeat = false;
    std::unique_ptr<CTemplateParser> m_contentRecorder;
    Orvak::Containers::CNamedAttributes* m_recordedAttributes = nullptr;
    int m_recordingDepth = 0;
    bool m_inTemplate = false;
    std::vector<STemplateUse> m_templateUses;
    bool m_inDefine = false;
    bool m_inUndefine = false;
    // Depth of the DEFINE or UNDEFINE element while its mode is on.
    int m_modeDepth = 0;
    int m_depth = 0;
    int m_definitionChain = 0;
    Orvak::Containers::CNamedAttributes m_variables;
    std::vector<SScopedName> m_localVariables;
    // Elements refused before any handler ran (root checks, too long definition chains), still open.
    std::vector<SScopedName> m_refusedElements;
    // The next dispatch is that of a base type, for an element already counted.
    bool m_dispatchingBaseType = false;
    long m_producedElements = 0;
    size_t m_producedText = 0;
    bool m_reportedTooManyElements = false;
    bool m_reportedTooMuchText = false;
    bool m_reportedTooDeep = false;
    bool m_reportedTooLong = false;
    bool m_reportedOutOfStack = false;
    bool m_reportedFilesTooDeep = false;
    long m_elementsDispatched = 0;
    int m_filesRead = 0;
    size_t m_bytesRead = 0;
    std::string m_workExhausted;

    // Reading state.
    CSkinFileReader* m_reader = nullptr;
    // Device and inode of every file being read, outermost first.
    std::vector<std::pair<uint64_t, uint64_t>> m_openFiles;
    Orvak::Core::CCharString m_rootElementName;
    Orvak::Core::CCharString m_currentFile;
    Orvak::Core::CCharString m_rootFolder;
    std::set<std::string> m_includedOnce;
    std::unordered_map<std::string, bool> m_fileExists;
    // The files noted as named in this parse (with the parts of the picture attribute that named
    // them), and what they lead to by what named them, handed to the read logs as the parse ends.
    std::unordered_set<std::string> m_namedFiles;
    std::map<std::string, std::vector<Platform::Runtime::CReadFileLog::SNamedFamily>> m_namedFamilies;
    CPublicState m_publicState;
};

// Starts the XML library ahead of the first parse, where the caller has time to spare (a thread of
// its own while it loads what it will parse with): its start builds tables over the whole of Unicode
// and costs more than reading a model. Once started it stays started, as after a first parse; false
// when it cannot start. Safe from any thread.
bool StartXMLLibrary();
} // namespace Orvak::SkinEngine
