#include "PlugInLibrary/CRadioGroupControlEditor.h"

#include "PlugInLibrary/CDAEError.h"
#include "PlugInLibrary/ViewDescription.h"
#include "Platform/Carbon/Mouse.h"

#include <cstring>

void CRadioGroupControlEditor::Configure(SViewDescription& description)
{
    CControlEditor::Configure(description);
    static const char kEnableHighlight[] = "EnableHighlight";
    for (const SViewToken* token = description.TakeAttributeList(); token != nullptr; token = token->next)
    {
        RequireCondition(token->kind == kViewTokenString);
        const unsigned char* text = token->value.string;
        if (text[0] == sizeof kEnableHighlight - 1 && std::memcmp(text + 1, kEnableHighlight, text[0]) == 0)
            m_frameHighlight = true;
    }
}

CPlugInView* CRadioGroupControlEditor::GetItem(int32_t index) const
{
    CPlugInView* item = m_firstSubview;
    for (int32_t i = 0; item != nullptr && i < index; ++i)
        item = item->GetNextSibling();
    return index >= 0 ? item : nullptr;
}

void CRadioGroupControlEditor::Track(EventRecord*, bool fromPopUp)
{
    do
    {
        Point mouse;
        GetMouse(&mouse);
        Rect visible;
        GetVisibleRect(&visible);
        if (!PtInRect(mouse, &visible))
            return;
        int32_t index = 0;
        CPlugInView* item = m_firstSubview;
        while (item != nullptr)
        {
            Rect frame;
            item->GetRect(&frame);
            if (PtInRect(mouse, &frame))
                break;
            item = item->GetNextSibling();
            ++index;
        }
        if (item == nullptr || index >= GetNumSteps())
            return;
        if (item != m_selected)
        {
            SetStep(index);
            YieldToHost();
        }
    } while (fromPopUp && StillDown());
}

void CRadioGroupControlEditor::ValueChanged()
{
    CPlugInView* item = GetItem(GetStep());
    if (item == m_selected)
        return;
    if (m_selected != nullptr)
        m_selected->SetHilite(false);
    m_selected = item;
    if (item != nullptr)
        item->SetHilite(true);
}

void CRadioGroupControlEditor::InvalidateValue()
{
    ValueChanged();
}

Point CRadioGroupControlEditor::GetHotSpot()
{
    CPlugInView* item = GetItem(GetStep());
    if (item == nullptr)
        return CControlEditor::GetHotSpot();
    Rect frame;
    item->GetRect(&frame);
    return Point{static_cast<int16_t>((frame.top + frame.bottom) / 2), static_cast<int16_t>((frame.left + frame.right) / 2)};
}

RGBColor CRadioGroupControlEditor::GetFrameColour(int16_t highlightColour)
{
    switch (highlightColour)
    {
    case 0: return RGBColor{0xFFFF, 0, 0};
    case 1: return RGBColor{0, 0, 0xAAAA};
    case 3: return RGBColor{0xFFFF, 0xCCCC, 0};
    default: return RGBColor{0, 0xDDDD, 0};
    }
}

void CRadioGroupControlEditor::DrawContent(const Rect*)
{
    if (!m_frameHighlight)
        return;
    if (IsHighlighted())
    {
        int16_t colour = 0;
        int16_t code = 0;
        char text[256];
        GetHighlight(&colour, &code, text);
        const RGBColor frameColour = GetFrameColour(colour);
        RGBColor saved;
        ::GetForeColor(&saved);
        RGBForeColor(&frameColour);
        FrameRect(&m_frame);
        RGBForeColor(&saved);
        m_frameDrawn = true;
    }
    else if (m_frameDrawn)
    {
        Invalidate();
        m_frameDrawn = false;
    }
}
