#pragma once

#include "Orvak/Containers/IConstNamedAttributes.h"

#include <cstddef>

namespace Orvak::SkinEngine
{
// A view of an attribute set for substitutions that must not produce more than a given amount of text:
// every value it hands out counts against the budget, and once a value would exceed what is left, no more
// values are handed out (the references to them stay as they are).
class CMeteredAttributes final : public Orvak::Containers::IConstNamedAttributes
{
public:
    // The set is not owned and must outlive the view.
    CMeteredAttributes(const Orvak::Containers::IConstNamedAttributes& attributes, size_t budget);
    ~CMeteredAttributes() override;

    [[nodiscard]] const char* GetValue(const char* name) const override;
    [[nodiscard]] Orvak::Containers::IConstValueIterator<const char*>* CreateNamesIterator() const override;
    [[nodiscard]] Orvak::Containers::IConstValueIterator<const char*>* CreateValuesIterator() const override;

    // A value was withheld.
    [[nodiscard]] bool IsExceeded() const { return m_exceeded; }
    [[nodiscard]] size_t GetBudgetLeft() const { return m_budget; }

    // The length of all the names and values of a set.
    [[nodiscard]] static size_t GetTextLength(const Orvak::Containers::IConstNamedAttributes& attributes);

private:
    const Orvak::Containers::IConstNamedAttributes& m_attributes;
    mutable size_t m_budget;
    mutable bool m_exceeded = false;
};
} // namespace Orvak::SkinEngine
