#include "PlugInLibrary/CScrollControlView.h"

#include "PlugInLibrary/CDAEError.h"
#include "PlugInLibrary/CItemListView.h"

#include <cmath>

namespace
{
constexpr double kValueSpan = 4294967295.0;
constexpr double kValueOffset = 2147483648.0;
} // namespace

CScrollControlView::~CScrollControlView()
{
    if (m_list != nullptr)
        m_list->ForgetScrollControl(this);
}

bool CScrollControlView::GetExtents(int32_t* frameStart, int32_t* visible, int32_t* contentStart, int32_t* content)
{
    if (m_list == nullptr)
        return false;
    Rect frame;
    m_list->GetRect(&frame);
    Rect bounds;
    m_list->GetContentBounds(&bounds);
    const bool horizontal = m_orientation == kHorizontal;
    *frameStart = horizontal ? frame.left : frame.top;
    *visible = horizontal ? frame.right - frame.left : frame.bottom - frame.top;
    *contentStart = horizontal ? bounds.left : bounds.top;
    *content = horizontal ? bounds.right - bounds.left : bounds.bottom - bounds.top;
    return true;
}

void CScrollControlView::Bind(CItemListView* list, int16_t orientation)
{
    if (m_list != nullptr && m_list != list)
        m_list->ForgetScrollControl(this);
    m_list = list;
    m_orientation = list != nullptr ? orientation : 0;
    int32_t frameStart = 0;
    int32_t visible = 0;
    int32_t contentStart = 0;
    int32_t content = 0;
    if (!GetExtents(&frameStart, &visible, &contentStart, &content))
        return;
    const int32_t offset = frameStart - contentStart;
    RequireCondition(offset >= 0);
    if (visible > 0 && content > visible)
    {
        m_pageCount = content / visible + (content % visible != 0 ? 1 : 0);
        const double share = std::min(1.0, static_cast<double>(offset) / (content - visible));
        m_value = static_cast<int32_t>(share * kValueSpan - kValueOffset);
    }
    else
    {
        m_pageCount = 1;
        m_value = kLowestValue;
    }
}

int32_t CScrollControlView::GetPageCount()
{
    return m_pageCount;
}

int32_t CScrollControlView::GetNumSteps()
{
    return GetPageCount();
}

void CScrollControlView::SetValue(int32_t value)
{
    int32_t frameStart = 0;
    int32_t visible = 0;
    int32_t contentStart = 0;
    int32_t content = 0;
    if (GetExtents(&frameStart, &visible, &contentStart, &content) && content > visible)
    {
        const auto target = static_cast<int32_t>(std::lround((value + kValueOffset) / kValueSpan * (content - visible)));
        const auto distance = static_cast<int16_t>(frameStart - contentStart - target);
        if (distance != 0)
        {
            if (m_orientation == kHorizontal)
                m_list->Scroll(distance, 0);
            else
                m_list->Scroll(0, distance);
        }
    }
    CControlView::SetValue(value);
}
