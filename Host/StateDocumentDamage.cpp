/*
 * Checks a state document's text in stages and returns the first reason found against it, so a
 * later stage can rely on the earlier ones: the size test makes the cast to int lossless, and only
 * text that parsed has its root compared. The plug-in's own check of the items against the two
 * counts comes last.
 */
#include "Host/StateDocumentDamage.h"

#include "Orvak/Audio/Plugin/CAudioPluginInternals.h"
#include "Orvak/Serialization/CXmlDataObject.h"

#include <climits>

namespace Host
{
std::string FindStateDocumentDamage(std::string_view text, int inputCount, int outputCount)
{
    namespace Serialization = Orvak::Serialization;
    if (text.empty())
        return "it is empty";
    // A NUL ends the document for the instance: a file that starts with one holds none.
    if (text.size() > static_cast<size_t>(INT_MAX) || text.front() == '\0')
        return "it holds no whole XML document";
    Serialization::CXmlDataObject document(kStateDocumentRoot, Serialization::CXmlBaseDataObject::kNamedElements);
    std::string reason;
    if (!document.LoadFromText(text.data(), static_cast<int>(text.size()), reason))
        return reason;
    if (!document.HasRoot(kStateDocumentRoot))
        return std::string("its root element is not <") + kStateDocumentRoot + ">";
    return Orvak::Audio::Plugin::CAudioPluginInternalsBase::FindStateDamage(document, inputCount, outputCount);
}
} // namespace Host
