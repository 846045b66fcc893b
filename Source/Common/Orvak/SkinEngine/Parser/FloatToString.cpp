/*
 * Formats a float through a stream pinned to the classic locale, so that no global locale can
 * bring in its own separators.
 */
#include "Orvak/SkinEngine/Parser/FloatToString.h"

#include "Orvak/Core/CCharString.h"

#include <locale>
#include <sstream>

namespace Orvak::SkinEngine
{
void FloatToString(float value, Orvak::Core::CCharString& out, bool allowShrink)
{
    std::ostringstream stream;
    stream.imbue(std::locale::classic());
    stream.precision(11);
    // 0.1f comes out as 0.10000000149: eleven digits reach past what a float holds exactly.
    stream << static_cast<double>(value);
    if (stream)
        out.Assign(stream.str().c_str(), allowShrink);
}
} // namespace Orvak::SkinEngine
