#include "Orvak/SkinEngine/UI/CSkinBudget.h"

namespace Orvak::SkinEngine
{
bool CSkinBudget::TakeWidget()
{
    // Each parse stops at the first widget past the bound: the count stays near it.
    return ++m_widgets <= m_widgetLimit;
}

void CSkinBudget::ReleaseWidgets(int count)
{
    m_widgets = count >= m_widgets ? 0 : m_widgets - count;
    // Back within the bound, the next parse to pass it names it again.
    if (m_widgets <= m_widgetLimit)
        m_widgetBoundNamed = false;
}

std::string CSkinBudget::DescribeWidgetBound() const
{
    return "too many widgets: " + DescribeWidgetLimit();
}

std::string CSkinBudget::DescribeWidgetLimit() const
{
    return "one skin makes at most " + std::to_string(m_widgetLimit) +
           " widgets, the items of its collections included";
}

CSkinBudget::EFontFile CSkinBudget::TakeFontFile(const std::string& resolvedPath)
{
    if (m_fontFiles.count(resolvedPath) != 0)
        return EFontFile::kKnown;
    if (static_cast<int>(m_fontFiles.size()) >= m_fontFilesLimit)
        return EFontFile::kPastBound;
    m_fontFiles.insert(resolvedPath);
    return EFontFile::kNew;
}

void CSkinBudget::Clear()
{
    m_pictures.Clear();
    m_widgets = 0;
    m_widgetBoundNamed = false;
    m_fontFiles.clear();
}
} // namespace Orvak::SkinEngine
