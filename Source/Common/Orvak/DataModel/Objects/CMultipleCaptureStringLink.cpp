/*
 * Joins the texts of the linked sources in list order into one string and passes that same string
 * to each target. The whole text is rebuilt on each call, whichever source changed.
 */
#include "Orvak/DataModel/Objects/CMultipleCaptureStringLink.h"

namespace Orvak::DataModel::Objects
{
CMultipleCaptureStringLink::CMultipleCaptureStringLink() = default;

CMultipleCaptureStringLink::~CMultipleCaptureStringLink() = default;

void CMultipleCaptureStringLink::SetSeparator(const char* separator)
{
    m_separator = separator;
}

const char* CMultipleCaptureStringLink::GetSeparator() const
{
    return m_separator.GetString();
}

void CMultipleCaptureStringLink::Synchronize(CaptureStringSource* /*changed*/)
{
    Core::CCharString text;
    for (std::size_t i = 0; i < m_sources.size(); ++i)
    {
        // The separator precedes each source but the first, so an empty text keeps its place: "a",
        // "" and "b" with ";" give "a;;b".
        if (i > 0)
            text.Append(m_separator, false);
        text.Append(m_sources[i].source->GetValue(), false);
    }
    ForEachTarget([&text](CaptureStringTarget& target) { target.SetValue(text.GetString()); });
}
} // namespace Orvak::DataModel::Objects
