#include "PlugInLibrary/CSliderControlEditor.h"

#include "PlugInLibrary/CControlView.h"
#include "PlugInLibrary/CDAEError.h"
#include "PlugInLibrary/ViewDescription.h"
#include "Platform/Carbon/Mouse.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int32_t kFineFactor = 6;
// From here up, adding half a step would overflow; the value is already in the top step.
constexpr int32_t kTopStepValue = 2147450880;
constexpr RGBColor kBlack{0, 0, 0};
constexpr RGBColor kGrooveDark{0x3333, 0x3333, 0x3333};
constexpr RGBColor kGrooveLight{0x9999, 0x9999, 0x9999};
constexpr RGBColor kSliderBack{0x8888, 0x8888, 0x8888};
} // namespace

bool CSliderControlEditor::IsVertical() const
{
    return m_frame.right - m_frame.left < m_frame.bottom - m_frame.top;
}

void CSliderControlEditor::GetTravel(int32_t* knob, int32_t* travel) const
{
    const int32_t width = m_frame.right - m_frame.left;
    const int32_t height = m_frame.bottom - m_frame.top;
    if (IsVertical())
    {
        *knob = static_cast<int32_t>(width * 0.75);
        *travel = height - *knob;
    }
    else
    {
        *knob = static_cast<int32_t>(height * 0.75);
        *travel = width - *knob;
    }
}

void CSliderControlEditor::GetKnobRect(Rect* knob)
{
    int32_t length = 0;
    int32_t travel = 0;
    GetTravel(&length, &travel);
    const int32_t value = GetValue();
    const int32_t half = value >= kTopStepValue ? value : value + 32768;
    int64_t position = int64_t{travel} * ((half >> 17) + 16384) / 32767;
    if (m_reverse)
        position = travel - position;
    *knob = m_frame;
    if (IsVertical())
    {
        knob->bottom = static_cast<int16_t>(m_frame.bottom - position);
        knob->top = static_cast<int16_t>(knob->bottom - length);
    }
    else
    {
        knob->left = static_cast<int16_t>(m_frame.left + position);
        knob->right = static_cast<int16_t>(knob->left + length);
    }
}

int32_t CSliderControlEditor::GetFineFactor()
{
    return kFineFactor;
}

void CSliderControlEditor::Configure(SViewDescription& description)
{
    CControlEditor::Configure(description);
    const SViewToken* token = description.TakeAttributeList();
    if (token == nullptr)
        return;
    RequireCondition(token->kind == kViewTokenAttribute && token->value.number == kViewAttributeReverse &&
                     token->next == nullptr);
    m_reverse = true;
}

void CSliderControlEditor::BuildSubviews()
{
    auto* knob = new CCustomView;
    Rect frame;
    GetKnobRect(&frame);
    knob->SetRect(&frame);
    knob->SetEnabled(false);
    knob->SetDraggable(false);
    knob->SetID(kKnobID);
    knob->SetPlate(true, 0, IsVertical() ? kHorizontalGrips : kVerticalGrips);
    knob->Build();
    AddSubview(knob, false);
    m_knob = knob;
    m_knobHeight = static_cast<int16_t>(frame.bottom - frame.top);
    m_knobWidth = static_cast<int16_t>(frame.right - frame.left);
    CPlugInView::BuildSubviews();
}

void CSliderControlEditor::Track(EventRecord* event, bool fromPopUp)
{
    Rect knob;
    GetKnobRect(&knob);
    if (m_knob == nullptr || !PtInRect(event->where, &knob))
    {
        CPlugInView::Track(event, fromPopUp);
        return;
    }
    int32_t length = 0;
    int32_t range = 0;
    GetTravel(&length, &range);
    if ((event->modifiers & cmdKey) != 0)
        range *= GetFineFactor();
    const double start = std::floor(range * ((GetValue() + 2147483648.0) / 4294967295.0) + 0.5);
    const bool vertical = IsVertical();
    m_knob->SetHilite(true);
    while (StillDown())
    {
        Point mouse;
        GetMouse(&mouse);
        if (fromPopUp && IsHiddenPart(mouse))
            break;
        int32_t delta = vertical ? event->where.v - mouse.v : mouse.h - event->where.h;
        if (m_reverse)
            delta = -delta;
        const double position = std::clamp(start + delta, 0.0, static_cast<double>(std::max(range, 0)));
        const int32_t value = range > 0
                                  ? static_cast<int32_t>(position / range * 4294967295.0 - 2147483648.0)
                                  : CControlView::kLowestValue;
        if (value == GetValue())
            IdleControlView();
        else
            SetValue(value);
        ValueChanged();
    }
    m_knob->SetHilite(false);
}

void CSliderControlEditor::ValueChanged()
{
    if (m_knob == nullptr)
        return;
    Rect target;
    GetKnobRect(&target);
    Rect current;
    m_knob->GetRect(&current);
    m_knob->MoveBy(static_cast<int16_t>(target.left - current.left), static_cast<int16_t>(target.top - current.top));
}

void CSliderControlEditor::InvalidateValue()
{
    if (m_knob == nullptr)
        return;
    Rect target;
    GetKnobRect(&target);
    m_knob->MoveTo(target.left, target.top);
}

Point CSliderControlEditor::GetHotSpot()
{
    Rect knob;
    GetKnobRect(&knob);
    return Point{static_cast<int16_t>((knob.top + knob.bottom) / 2), static_cast<int16_t>((knob.left + knob.right) / 2)};
}

void CSliderControlEditor::DrawContent(const Rect* area)
{
    Rect widened = *area;
    if (IsVertical())
        InsetRect(&widened, 0, -1);
    else
        InsetRect(&widened, -1, 0);
    PenNormal();
    RGBForeColor(&kBlack);
    DrawBackground(&widened);

    Rect groove = m_frame;
    if (IsVertical())
    {
        const auto centre = static_cast<int16_t>((m_frame.left + m_frame.right) / 2);
        groove = Rect{static_cast<int16_t>(m_frame.top + 2), static_cast<int16_t>(centre - 1),
                      static_cast<int16_t>(m_frame.bottom - 2), static_cast<int16_t>(centre + 1)};
    }
    else
    {
        const auto centre = static_cast<int16_t>((m_frame.top + m_frame.bottom) / 2);
        groove = Rect{static_cast<int16_t>(centre - 1), static_cast<int16_t>(m_frame.left + 2),
                      static_cast<int16_t>(centre + 1), static_cast<int16_t>(m_frame.right - 2)};
    }
    const auto right = static_cast<int16_t>(groove.right - 1);
    const auto bottom = static_cast<int16_t>(groove.bottom - 1);
    RGBForeColor(&kGrooveDark);
    ::MoveTo(groove.left, bottom);
    ::LineTo(groove.left, groove.top);
    ::LineTo(right, groove.top);
    RGBForeColor(&kGrooveLight);
    ::LineTo(right, bottom);
    ::LineTo(groove.left, bottom);
    RGBForeColor(&kBlack);
}

void CSliderControlEditor::DrawBackground(const Rect* area)
{
    if (m_owner != nullptr)
        return;
    RGBColor saved;
    ::GetBackColor(&saved);
    RGBBackColor(&kSliderBack);
    BeginBackPattern();
    EraseRect(area);
    EndBackPattern();
    RGBBackColor(&saved);
}
