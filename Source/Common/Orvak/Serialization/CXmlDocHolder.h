#pragma once

#include <memory>

class TiXmlDocument;

namespace Orvak::Serialization
{
// Owns one XML document: a declaration (version "1.0", encoding "utf-8") and one root element.
class CXmlDocHolder
{
public:
    // A root name that is not a valid XML name leaves the document without a root element.
    explicit CXmlDocHolder(const char* rootName);
    ~CXmlDocHolder();
    CXmlDocHolder(const CXmlDocHolder&) = delete;
    CXmlDocHolder& operator=(const CXmlDocHolder&) = delete;

    [[nodiscard]] TiXmlDocument& GetDocument() { return *m_document; }
    [[nodiscard]] const TiXmlDocument& GetDocument() const { return *m_document; }

    // Text values keep their blanks: the parser's white-space condensing is switched off for the whole
    // process, once, before the first parse.
    static void KeepWhiteSpace();

private:
    std::unique_ptr<TiXmlDocument> m_document;
};
} // namespace Orvak::Serialization
