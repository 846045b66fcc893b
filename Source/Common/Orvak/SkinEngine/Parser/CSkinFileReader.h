#pragma once

#include "Orvak/Core/CCharString.h"

#include <xercesc/sax2/DefaultHandler.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Orvak::SkinEngine
{
class CSkinParser;

// One file's reading for the skin parser: a hardened SAX2 reader over the file's bytes, whose events go
// to the parser's element dispatch and whose diagnostics go to the parser's log. Every nested file gets
// its own reader, so the outer file resumes where it was.
//
// Skins are untrusted input: document type declarations are refused (they are the door to external
// entities and entity bombs), nothing external is ever loaded, and entity expansion is limited.
class CSkinFileReader final : public xercesc::DefaultHandler
{
public:
    explicit CSkinFileReader(CSkinParser& parser);
    ~CSkinFileReader() override;
    CSkinFileReader(const CSkinFileReader&) = delete;
    CSkinFileReader& operator=(const CSkinFileReader&) = delete;

    // Which file a path leads to, whatever the path's spelling.
    struct SFileIdentity
    {
        uint64_t device = 0;
        uint64_t inode = 0;

        bool operator==(const SFileIdentity& other) const
        {
            return device == other.device && inode == other.inode;
        }
    };

    // The whole content of a regular file of at most maxSize bytes, and the file's identity; false when it
    // cannot be read so.
    static bool LoadFile(const char* path, long maxSize, std::string& content, SFileIdentity& identity);

    // Reads the document. Elements that are still open when reading stops early (malformed text, an
    // exception) are closed through the dispatch, so every start reaches its end. False when the reading
    // stopped early; why is logged.
    bool Read(const std::string& document);

    // Line of the reader's current position; 0 before the document starts.
    [[nodiscard]] int GetLineNumber() const;

    void startElement(const XMLCh* uri, const XMLCh* localName, const XMLCh* qualifiedName,
                      const xercesc::Attributes& attributes) override;
    void endElement(const XMLCh* uri, const XMLCh* localName, const XMLCh* qualifiedName) override;
    void characters(const XMLCh* characters, XMLSize_t length) override;
    void resetDocument() override;
    void setDocumentLocator(const xercesc::Locator* locator) override;
    void startDTD(const XMLCh* name, const XMLCh* publicId, const XMLCh* systemId) override;
    xercesc::InputSource* resolveEntity(const XMLCh* publicId, const XMLCh* systemId) override;
    void warning(const xercesc::SAXParseException& exception) override;
    void error(const xercesc::SAXParseException& exception) override;
    void fatalError(const xercesc::SAXParseException& exception) override;
    void resetErrors() override;

private:
    static bool LoadRegularFile(const char* path, long maxSize, std::string& content, SFileIdentity& identity);
    // False when an event stopped the reader before the end.
    bool ReadDocument(const std::string& document);
    void CloseOpenElements();
    void LogParseException(int kind, const char* prefix, const xercesc::SAXParseException& exception);

    CSkinParser& m_parser;
    const xercesc::Locator* m_locator = nullptr;
    std::vector<Orvak::Core::CCharString> m_openElements;
    bool m_fatalError = false;
};
} // namespace Orvak::SkinEngine
