/*
 * Builds the starting XML document and turns off the parser's white-space condensing through a
 * static that initializes once, even under concurrent first calls.
 */
#include "Orvak/Serialization/CXmlDocHolder.h"

#include "Orvak/Serialization/CXmlBaseDataObject.h"

#include <tinyxml.h>

namespace Orvak::Serialization
{
void CXmlDocHolder::KeepWhiteSpace()
{
    static const bool kept = (TiXmlBase::SetCondenseWhiteSpace(false), true);
    (void)kept;
}

CXmlDocHolder::CXmlDocHolder(const char* rootName) : m_document(std::make_unique<TiXmlDocument>())
{
    KeepWhiteSpace();
    m_document->LinkEndChild(new TiXmlDeclaration("1.0", "utf-8", ""));
    if (CXmlBaseDataObject::IsXmlName(rootName))
        m_document->LinkEndChild(new TiXmlElement(rootName));
}

// Defaulted here because unique_ptr needs the complete TiXmlDocument to delete it.
CXmlDocHolder::~CXmlDocHolder() = default;
} // namespace Orvak::Serialization
