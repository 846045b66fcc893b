#pragma once

#include "Orvak/Core/TCommand.h"
#include "Orvak/DataModel/Objects/CParamDataToText.h"
#include "Orvak/DataModel/TBaseCaptureObjectLink.h"

namespace Orvak::DataModel::Objects
{
// The link that shows a parameter as text in a string: the target receives the source value as the
// link's text conversion prints it, by default the parameter's own text and its unit
// ("{text_value} {unit}", numbers in "%.1f"). The conversion follows the source's description as
// it stands when the source is connected.
//
// Any change of the conversion's settings rewrites the target at once, unless modify-only.
class CCaptureParamToStringLink : public TBaseCaptureObjectLink<CaptureParamSource, CaptureStringTarget>
{
public:
    CCaptureParamToStringLink(CaptureParamSource* source, CaptureStringTarget* target);
    ~CCaptureParamToStringLink() override;

    // The creator may change its format, template, significant digits and SI prefix flag.
    CParamDataToText& GetTextConversion() { return m_textConversion; }

protected:
    void Synchronize() override;
    // The conversion adopts the new source's description, or the empty one without a source.
    void OnSourceChanged() override;

private:
    void OnFormatChanged();
    void AdoptSourceInfo();

    CParamDataToText m_textConversion;
    Core::TCommand<CCaptureParamToStringLink> m_conversionListener;
};
} // namespace Orvak::DataModel::Objects
