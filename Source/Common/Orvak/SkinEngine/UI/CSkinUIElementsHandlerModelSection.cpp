// A MODEL section written inside a skin. Its objects, links and lists are the skin model's: the model
// starts with the SKIN element and is linked once, when SKIN closes, after every element exposed its
// properties. Linking at the section's own close would resolve the bindings written before it early, and
// fail every link and list of the section that names a property of an element written after it.

#include "Orvak/SkinEngine/UI/CSkinUIElementsHandler.h"

namespace Orvak::SkinEngine
{
bool CSkinUIElementsHandler::OnModelOpen(const Attributes& attributes)
{
    m_modelFactory.ApplyRefreshTimes(attributes);
    return true;
}
} // namespace Orvak::SkinEngine
