#pragma once

#include "Orvak/Core/CCharString.h"
#include "Orvak/DataModel/TMultipleCaptureObjectLink.h"

namespace Orvak::DataModel::Objects
{
// The multiple link of strings: every target, the one whose change set the synchronisation off
// included, receives the sources' texts in order with the separator between two of them (the empty
// text without a source).
class CMultipleCaptureStringLink : public TMultipleCaptureObjectLink<CaptureStringSource, CaptureStringTarget>
{
public:
    // No separator.
    CMultipleCaptureStringLink();
    ~CMultipleCaptureStringLink() override;

    // A null text is no separator. Nothing is rewritten: the creator sets it before enabling.
    void SetSeparator(const char* separator);
    [[nodiscard]] const char* GetSeparator() const;

protected:
    void Synchronize(CaptureStringSource* changed) override;

private:
    Core::CCharString m_separator;
};
} // namespace Orvak::DataModel::Objects
