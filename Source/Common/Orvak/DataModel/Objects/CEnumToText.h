#pragma once

#include "Orvak/Core/CCharString.h"
#include "Orvak/Core/TDynamicVector.h"
#include "Orvak/DataModel/Objects/IParamValueToText.h"

namespace Orvak::DataModel::Objects
{
// Shows integer values as names: the value rounded to the nearest integer (halves upwards), less
// the first value, is the index of the name in a ";"-separated list. Values that name no entry,
// NaN included, show "Out Of Bounds".
class CEnumToText : public virtual IParamValueToText
{
public:
    CEnumToText(const char* list, int firstValue);
    CEnumToText(const CEnumToText& source) = default;
    CEnumToText& operator=(const CEnumToText& source) = default;
    ~CEnumToText() override = default;

    // Replaces the names and the first value. Every ";" separates two names and empty names are
    // kept: "a;;b" gives three names, a trailing ";" an empty last one; a null or empty list none.
    void SetList(const char* list, int firstValue);

    void GetText(float value, char** out) const override;
    [[nodiscard]] IParamValueToText* Clone() const override;

private:
    using CNames = Core::TDynamicVector<Core::CCharString, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier>;

    CNames m_names;
    int m_firstValue;
};
} // namespace Orvak::DataModel::Objects
