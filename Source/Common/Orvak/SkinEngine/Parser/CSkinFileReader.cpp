#include "Orvak/SkinEngine/Parser/CSkinFileReader.h"

#include "Orvak/Core/IMessageLog.h"
#include "Orvak/SkinEngine/Parser/CSkinParser.h"
#include "Orvak/SkinEngine/Parser/CXMLNamedAttributes.h"
#include "Platform/Runtime/RegularFile.h"

#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/sax/Locator.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/sax2/Attributes.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/sax2/XMLReaderFactory.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLUni.hpp>

#include <climits>
#include <memory>
#include <new>
#include <vector>

namespace Orvak::SkinEngine
{
using Orvak::Core::CCharString;
using Orvak::Core::IMessageLog;

namespace
{
// Thrown from an event to stop the reader there (a document type declaration, elements nested too deeply,
// the parse's work done); the reason is already logged.
struct SReadingStopped
{
};

// Far above what any skin needs; only entities the document declares count, and declaring needs the
// document type declaration that is refused anyway.
constexpr XMLSize_t kEntityExpansionLimit = 1000;

int ToLineNumber(XMLFileLoc line)
{
    return line > static_cast<XMLFileLoc>(INT_MAX) ? INT_MAX : static_cast<int>(line);
}

void Harden(xercesc::SAX2XMLReader& reader, xercesc::SecurityManager& securityManager)
{
    using xercesc::XMLUni;
    reader.setFeature(XMLUni::fgXercesLoadExternalDTD, false);
    reader.setFeature(XMLUni::fgXercesDisableDefaultEntityResolution, true);
    reader.setFeature(XMLUni::fgXercesSchema, false);
    reader.setFeature(XMLUni::fgXercesLoadSchema, false);
    // Skins use no namespaces: names are taken as written. Namespace processing would also look every
    // prefix up through all the open elements, at a cost that grows with the square of their depth.
    reader.setFeature(XMLUni::fgSAX2CoreNameSpaces, false);
    securityManager.setEntityExpansionLimit(kEntityExpansionLimit);
    reader.setProperty(XMLUni::fgXercesSecurityManager, &securityManager);
}
} // namespace

CSkinFileReader::CSkinFileReader(CSkinParser& parser) : m_parser(parser) {}

CSkinFileReader::~CSkinFileReader() = default;

bool CSkinFileReader::LoadFile(const char* path, long maxSize, std::string& content, SFileIdentity& identity)
{
    try
    {
        return LoadRegularFile(path, maxSize, content, identity);
    }
    catch (const std::bad_alloc&)
    {
        content.clear();
        return false;
    }
}

bool CSkinFileReader::LoadRegularFile(const char* path, long maxSize, std::string& content,
                                      SFileIdentity& identity)
{
    content.clear();
    // Skins and models name their files freely: only a regular file is read, never a folder or a
    // FIFO that would keep the editor waiting for a writer.
    Platform::Runtime::CRegularFileReader file;
    std::string reason;
    if (maxSize < 0 || !file.Open(path, static_cast<size_t>(maxSize), reason))
        return false;
    identity.device = file.GetDevice();
    identity.inode = file.GetInode();
    return file.ReadRest(content, reason);
}

bool CSkinFileReader::Read(const std::string& document)
{
    bool read = false;
    try
    {
        read = ReadDocument(document);
    }
    catch (const xercesc::OutOfMemoryException&)
    {
        m_parser.LogMessage(IMessageLog::kError, "Out of memory");
    }
    catch (const std::bad_alloc&)
    {
        m_parser.LogMessage(IMessageLog::kError, "Out of memory");
    }
    catch (...)
    {
        m_parser.LogMessage(IMessageLog::kError, "Internal error");
    }
    m_locator = nullptr;
    CloseOpenElements();
    return read;
}

bool CSkinFileReader::ReadDocument(const std::string& document)
{
    const std::unique_ptr<xercesc::SAX2XMLReader> reader(xercesc::XMLReaderFactory::createXMLReader());
    xercesc::SecurityManager securityManager;
    Harden(*reader, securityManager);
    reader->setContentHandler(this);
    reader->setErrorHandler(this);
    reader->setLexicalHandler(this);
    reader->setEntityResolver(this);
    xercesc::MemBufInputSource source(reinterpret_cast<const XMLByte*>(document.data()), document.size(), "skin",
                                      false);
    try
    {
        reader->parse(source);
    }
    catch (const SReadingStopped&)
    {
        return false;
    }
    return !m_fatalError;
}

int CSkinFileReader::GetLineNumber() const
{
    return m_locator ? ToLineNumber(m_locator->getLineNumber()) : 0;
}

void CSkinFileReader::startElement(const XMLCh*, const XMLCh*, const XMLCh* qualifiedName,
                                   const xercesc::Attributes& attributes)
{
    // The parse's work is done (see CSkinParser::kMaxElements): every file being read stops.
    if (m_parser.IsWorkExhausted())
        throw SReadingStopped();
    if (m_openElements.size() >= static_cast<size_t>(CSkinParser::kMaxElementDepth))
    {
        m_parser.LogReaderMessage(IMessageLog::kError, "Fatal error line " + std::to_string(GetLineNumber()) + ": ",
                                  ("elements nested more than " + std::to_string(CSkinParser::kMaxElementDepth) +
                                   " deep")
                                      .c_str());
        throw SReadingStopped();
    }
    // The dispatch may read other files, which change the parser's current name: keep a copy of our own.
    CCharString name;
    TranscodeXMLText(qualifiedName, name);
    CXMLNamedAttributes values;
    for (XMLSize_t i = 0, count = attributes.getLength(); i < count; ++i)
        values.SetXMLValue(attributes.getQName(i), attributes.getValue(i));
    m_parser.m_currentElementName = name;
    m_openElements.push_back(name);
    m_parser.OnElementStart(name.GetString(), values);
}

void CSkinFileReader::endElement(const XMLCh*, const XMLCh*, const XMLCh* qualifiedName)
{
    CCharString name;
    TranscodeXMLText(qualifiedName, name);
    if (!m_openElements.empty())
        m_openElements.pop_back();
    m_parser.OnElementEnd(name.GetString());
}

void CSkinFileReader::characters(const XMLCh*, XMLSize_t) {}

void CSkinFileReader::resetDocument() {}

void CSkinFileReader::setDocumentLocator(const xercesc::Locator* locator)
{
    m_locator = locator;
}

void CSkinFileReader::startDTD(const XMLCh*, const XMLCh*, const XMLCh*)
{
    m_parser.LogReaderMessage(IMessageLog::kError, "Fatal error line " + std::to_string(GetLineNumber()) + ": ",
                              "document type declarations are not allowed in skin files");
    throw SReadingStopped();
}

xercesc::InputSource* CSkinFileReader::resolveEntity(const XMLCh*, const XMLCh*)
{
    // Nothing outside the file is ever read; with default resolution disabled the reader reports the
    // entity as one it cannot open.
    return nullptr;
}

void CSkinFileReader::warning(const xercesc::SAXParseException& exception)
{
    LogParseException(IMessageLog::kWarning, "", exception);
}

void CSkinFileReader::error(const xercesc::SAXParseException& exception)
{
    LogParseException(IMessageLog::kError, "line ", exception);
}

void CSkinFileReader::fatalError(const xercesc::SAXParseException& exception)
{
    // The reader stops at a fatal error by itself; the outer file goes on, but the file was not read whole
    // (malformed or truncated text, bytes that are not of the document's encoding).
    m_fatalError = true;
    LogParseException(IMessageLog::kError, "Fatal error line ", exception);
}

void CSkinFileReader::resetErrors() {}

void CSkinFileReader::CloseOpenElements()
{
    while (!m_openElements.empty())
    {
        const CCharString name = m_openElements.back();
        m_openElements.pop_back();
        try
        {
            m_parser.OnElementEnd(name.GetString());
        }
        catch (...)
        {
            m_parser.LogMessage(IMessageLog::kError, "Internal error");
        }
    }
}

void CSkinFileReader::LogParseException(int kind, const char* prefix, const xercesc::SAXParseException& exception)
{
    CCharString message;
    TranscodeXMLText(exception.getMessage(), message);
    m_parser.LogReaderMessage(kind, prefix + std::to_string(ToLineNumber(exception.getLineNumber())) + ": ",
                              message.GetString());
}
} // namespace Orvak::SkinEngine
