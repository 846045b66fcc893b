#pragma once

#include "Orvak/Containers/IValueVector.h"
#include "Orvak/Containers/ValueOf.h"
#include "Orvak/Core/TDynamicVector.h"

namespace Orvak::Containers
{
// Values of type T stored as elements of type S (a CCharString for texts, so that each element
// keeps its own copy). The owner sizes the element vector through GetElements.
template <class T, class S = T>
class TValueVector : public virtual IValueVector<T>
{
public:
    using Elements = Core::TDynamicVector<S, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier>;

    TValueVector() = default;
    ~TValueVector() override = default;

    [[nodiscard]] int GetCount() const override { return m_elements.GetCount(); }
    // A text stays valid until its element changes.
    [[nodiscard]] T GetValue(int index) const override { return ValueOf(m_elements[index]); }
    void SetValue(int index, T value) override { m_elements[index] = value; }

    [[nodiscard]] Elements& GetElements() { return m_elements; }
    [[nodiscard]] const Elements& GetElements() const { return m_elements; }

private:
    Elements m_elements;
};
} // namespace Orvak::Containers
