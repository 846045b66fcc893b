#pragma once

#include "Orvak/Containers/CNamedAttributes.h"

#include <xercesc/util/XercesDefs.hpp>

namespace Orvak::SkinEngine
{
// The attributes of one element as the XML reader gives them, held as UTF-8 text.
class CXMLNamedAttributes : public Orvak::Containers::CNamedAttributes
{
public:
    CXMLNamedAttributes();
    ~CXMLNamedAttributes() override;

    // Sets (or replaces) the attribute from the reader's UTF-16 name and value; null counts as empty.
    virtual void SetXMLValue(const XMLCh* name, const XMLCh* value);
};

// UTF-8 text of a string of the XML reader (empty for null). Never depends on the process locale.
void TranscodeXMLText(const XMLCh* text, Orvak::Core::CCharString& out);
} // namespace Orvak::SkinEngine
