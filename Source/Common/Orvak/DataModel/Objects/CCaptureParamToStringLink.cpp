/*
 * Prints a parameter's current value as text and sets it on a string target. Synchronize does the
 * whole transfer, from reading the source to writing the target. A new source gives its
 * description to the text conversion through AdoptSourceInfo, and a change reported by the
 * conversion comes back through OnFormatChanged, which rewrites the target unless the link is
 * modify-only.
 */
#include "Orvak/DataModel/Objects/CCaptureParamToStringLink.h"

#include <memory>

namespace Orvak::DataModel::Objects
{
CCaptureParamToStringLink::CCaptureParamToStringLink(CaptureParamSource* source, CaptureStringTarget* target)
    : TBaseCaptureObjectLink(source, target),
      m_textConversion("%.1f", false, "{text_value} {unit}"),
      m_conversionListener(this, &CCaptureParamToStringLink::OnFormatChanged)
{
    // The base connected the source before this part existed; the description is taken here, before
    // the conversion is listened to, so that construction writes nothing.
    AdoptSourceInfo();
    m_textConversion.GetChangedEventProvider().AddListener(m_conversionListener);
}

CCaptureParamToStringLink::~CCaptureParamToStringLink()
{
    // The listener is declared after the conversion and so is destroyed before it; taken off here,
    // it is never left registered when it dies.
    m_textConversion.GetChangedEventProvider().RemoveListener(m_conversionListener);
}

void CCaptureParamToStringLink::Synchronize()
{
    if (m_source == nullptr || m_target == nullptr)
        return;
    char* text = nullptr;
    m_textConversion.GetText(m_source->GetValue(), &text);
    // The array from GetText is this function's to free. The holder frees it on return, also when
    // SetValue throws, so text is valid only until then.
    const std::unique_ptr<char[]> owned(text);
    m_target->SetValue(text);
}

void CCaptureParamToStringLink::OnSourceChanged()
{
    AdoptSourceInfo();
}

void CCaptureParamToStringLink::OnFormatChanged()
{
    if (!m_modifyOnly)
        Synchronize();
}

void CCaptureParamToStringLink::AdoptSourceInfo()
{
    if (m_source != nullptr)
        m_textConversion.SetParamInfo(m_source->GetInfo());
    else
        m_textConversion.SetParamInfo(CParamInfo());
}
} // namespace Orvak::DataModel::Objects
