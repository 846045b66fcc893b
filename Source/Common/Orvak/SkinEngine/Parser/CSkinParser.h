#pragma once

#include "Orvak/Containers/CNamedAttributes.h"
#include "Orvak/Core/CCharString.h"
#include "Orvak/Core/ICommand.h"
#include "Orvak/Serialization/ISerializable.h"
#include "Orvak/SkinEngine/Parser/CDefineParser.h"
#include "Orvak/SkinEngine/Parser/IParserElementHandler.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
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
// definitions and scripts.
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

    // Files open inside one another. A file that includes itself is refused by itself; this bounds the
    // nesting of distinct files.
    static constexpr int kMaxNestedFiles = 64;
    // Definitions based on definitions: bounds the dispatch of very long chains (loops are refused when
    // they are defined).
    static constexpr int kMaxDefinitionChain = 256;
    // Files larger than this are refused rather than read into memory.
    static constexpr long kMaxFileSize = 64L * 1024 * 1024;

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

    // The name of the element the reader reported last (replayed elements do not change it); handlers
    // prefix their messages with it.
    [[nodiscard]] const char* GetCurrentElementName() const;

    // What evaluates the "formula" attributes of the reserved elements. Not owned; it must outlive the
    // parses. Without one, every formula is reported as invalid.
    void SetConstantFormulaEvaluator(const IConstantFormulaEvaluator* evaluator);

    // Reads the file at path as the main file. True when the XML library started, the file exists and
    // was read without an exception, and every element dispatch succeeded. Errors of the XML text itself
    // are logged but, like the messages of handlers, do not change the result: callers look at the log.
    bool Parse(const char* path);

    [[nodiscard]] CPublicState& GetPublicState();

    // Whether the file can be accessed; answers are cached by exact path text until the cache is cleared.
    // A null or empty path gives false.
    bool FileExists(const char* path);
    void ClearFileExistsCache();

    // The dispatch of one element; the result is ANDed into the parse result.
    bool OnElementStart(const char* name, Orvak::Containers::INamedAttributes& attributes) override;
    bool OnElementEnd(const char* name) override;

private:
    friend class CSkinFileReader;

    // A name and the depth at which it was declared or met.
    struct SScopedName
    {
        int depth = 0;
        Orvak::Core::CCharString name;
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
    void SubstituteVariables(Orvak::Containers::INamedAttributes& attributes) const;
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

    // Reading.
    void BeginParse();
    void EndParse();
    bool ParseFile(const char* path);
    bool ReadFile(const char* path);
    [[nodiscard]] int GetCurrentLineNumber() const;
    void LogReaderMessage(int kind, const std::string& position, const char* message);

    void LogMessage(int kind, const std::string& text) const;

    // Handler tables, by exact name.
    std::unordered_map<std::string, std::unique_ptr<CStartHandler>> m_startHandlers;
    std::unordered_map<std::string, std::unique_ptr<CEndHandler>> m_endHandlers;
    Orvak::CoreUtilities::CMemMessageLog* m_log;
    const IConstantFormulaEvaluator* m_formulaEvaluator = nullptr;

    // Dispatch state of the parse.
    bool m_ok = true;
    Orvak::Core::CCharString m_currentElementName;
    bool m_rootSeen = false;
    CDefineParser m_definitions;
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

    // Reading state.
    CSkinFileReader* m_reader = nullptr;
    // Device and inode of every file being read, outermost first.
    std::vector<std::pair<uint64_t, uint64_t>> m_openFiles;
    Orvak::Core::CCharString m_rootElementName;
    Orvak::Core::CCharString m_currentFile;
    Orvak::Core::CCharString m_rootFolder;
    std::set<std::string> m_includedOnce;
    std::unordered_map<std::string, bool> m_fileExists;
    CPublicState m_publicState;
};
} // namespace Orvak::SkinEngine
