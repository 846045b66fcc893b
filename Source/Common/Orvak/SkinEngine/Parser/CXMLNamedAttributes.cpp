#include "Orvak/SkinEngine/Parser/CXMLNamedAttributes.h"

#include <xercesc/util/TransService.hpp>

namespace Orvak::SkinEngine
{
CXMLNamedAttributes::CXMLNamedAttributes() = default;

CXMLNamedAttributes::~CXMLNamedAttributes() = default;

void CXMLNamedAttributes::SetXMLValue(const XMLCh* name, const XMLCh* value)
{
    Orvak::Core::CCharString name8;
    Orvak::Core::CCharString value8;
    TranscodeXMLText(name, name8);
    TranscodeXMLText(value, value8);
    SetValue(name8.GetString(), value8.GetString());
}

void TranscodeXMLText(const XMLCh* text, Orvak::Core::CCharString& out)
{
    if (!text || !*text)
    {
        out.Clear(true);
        return;
    }
    // The library's own transcode would go through the process locale and turn non-ASCII into '?'.
    const xercesc::TranscodeToStr utf8(text, "UTF-8");
    out.Assign("", false);
    out.Append(reinterpret_cast<const char*>(utf8.str()), static_cast<int>(utf8.length()), true);
}
} // namespace Orvak::SkinEngine
