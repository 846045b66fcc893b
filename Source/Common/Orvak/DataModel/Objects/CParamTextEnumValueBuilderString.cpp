#include "Orvak/DataModel/Objects/CParamTextEnumValueBuilderString.h"

#include <limits>

namespace Orvak::DataModel::Objects
{
CParamTextEnumValueBuilderString::CParamTextEnumValueBuilderString(IParamInfo* info)
    : m_enumToText(nullptr, 0), m_info(info)
{
}

CParamTextEnumValueBuilderString::~CParamTextEnumValueBuilderString() = default;

void CParamTextEnumValueBuilderString::StoreValue(const char* text)
{
    CCaptureString::StoreValue(text);
    m_enumToText.SetList(GetValue(), GetFirstValue());
    // A clone rather than the builder's own names: models may delete this string before the
    // parameter whose description it serves.
    if (m_info)
        m_info->SetValueToText(m_enumToText.Clone(), 1);
}

int CParamTextEnumValueBuilderString::GetFirstValue() const
{
    if (!m_info)
        return 0;
    // Truncated toward zero; NaN and values beyond the int range give the smallest int.
    const double first = static_cast<double>(m_info->GetMin()) + 0.5;
    if (!(first > static_cast<double>(std::numeric_limits<int>::min()) - 1.0 &&
          first < static_cast<double>(std::numeric_limits<int>::max()) + 1.0))
        return std::numeric_limits<int>::min();
    return static_cast<int>(first);
}
} // namespace Orvak::DataModel::Objects
