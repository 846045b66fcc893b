#include "Orvak/DataModel/Objects/CEnumToText.h"

#include "Orvak/Core/CCharStringTokenizer.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace Orvak::DataModel::Objects
{
namespace
{
constexpr const char* kOutOfBounds = "Out Of Bounds";

int CountParts(const Core::CCharString& list, char separator)
{
    if (list.GetLength() == 0)
        return 0;
    int parts = 1;
    for (int position = list.Find(separator, 0); position >= 0; position = list.Find(separator, position + 1))
        ++parts;
    return parts;
}
} // namespace

CEnumToText::CEnumToText(const char* list, int firstValue) : m_firstValue(firstValue)
{
    SetList(list, firstValue);
}

void CEnumToText::SetList(const char* list, int firstValue)
{
    const Core::CCharString source(list);
    // Sized once, so that a long list does not copy its names at every step.
    m_names.Resize(CountParts(source, ';'), true);
    Core::CCharStringTokenizer parts(source, ';');
    int index = 0;
    for (parts.Begin(); !parts.IsEnd(); parts.Next())
        m_names[index++] = parts.GetToken();
    m_firstValue = firstValue;
}

void CEnumToText::GetText(float value, char** out) const
{
    // To the nearest integer, halves upwards, also below zero, so that every integer value names its
    // own entry. Rounding in double is exact for every float; values beyond the int range (and NaN)
    // name no entry.
    const double rounded = std::floor(static_cast<double>(value) + 0.5);
    int64_t index = -1;
    if (rounded >= static_cast<double>(std::numeric_limits<int>::min()) &&
        rounded <= static_cast<double>(std::numeric_limits<int>::max()))
        index = static_cast<int64_t>(rounded) - m_firstValue;
    if (index >= 0 && index < m_names.GetCount())
        *out = m_names[static_cast<int>(index)].Duplicate();
    else
        *out = Core::CCharString(kOutOfBounds).Duplicate();
}

IParamValueToText* CEnumToText::Clone() const
{
    return new CEnumToText(*this);
}
} // namespace Orvak::DataModel::Objects
