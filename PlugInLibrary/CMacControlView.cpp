/*
 * Wraps a native control whose life follows the view's port: SetPort disposes of any old control
 * and makes a new one through CreateControl, and a null port leaves none. Title, limits and value
 * are only stored here, so a change shows up when the next control is made. Small subclasses
 * supply the control's kind, while CResControlView replaces the creation step with a resource.
 */
#include "PlugInLibrary/CMacControlView.h"

#include "PlugInLibrary/CDAEError.h"
#include "PlugInLibrary/ViewDescription.h"

#include <cstring>

namespace
{
enum : int16_t
{
    kPushButton = 0,
    kCheckBox = 1,
    kRadioButton = 2,
};

int16_t ShortValue(const SViewToken* token)
{
    // A null token throws here, so Configure can walk the list without testing for its end.
    RequireNonNull(token);
    RequireCondition(token->kind == kViewTokenInteger && token->value.number == static_cast<int16_t>(token->value.number));
    return static_cast<int16_t>(token->value.number);
}
} // namespace

CMacControlView::~CMacControlView()
{
    DisposeOfControl();
}

int16_t CMacControlView::GetProcID()
{
    RequireCondition(false);
    return 0;
}

ControlRef CMacControlView::CreateControl()
{
    // Made invisible, so it first appears in DrawContent. The reference value carries the view's
    // address.
    return NewControl(GetWindowFromPort(m_port), &m_frame, m_title, false, m_value, m_minimum, m_maximum,
                      GetProcID(), reinterpret_cast<long>(this));
}

void CMacControlView::Configure(SViewDescription& description)
{
    CCustomView::Configure(description);
    const SViewToken* token = description.TakeAttributeList();
    RequireNonNull(token);
    RequireCondition(token->kind == kViewTokenString);
    SetTitle(token->value.string);
    m_minimum = ShortValue(token = token->next);
    m_maximum = ShortValue(token = token->next);
    m_value = ShortValue(token = token->next);
    RequireCondition(token->next == nullptr);
}

void CMacControlView::SetPort(GrafPtr port)
{
    CCustomView::SetPort(port);
    // A second port replaces the control the first one had.
    DisposeOfControl();
    if (port == nullptr)
        return;
    // CreateControl finds its window through m_port, so the base call must come first.
    m_control = CreateControl();
    RequireNonNull(m_control);
    m_firstDraw = true;
}

void CMacControlView::DrawContent(const Rect*)
{
    if (m_control == nullptr)
        return;
    if (m_firstDraw)
    {
        // ShowControl draws the control as it makes it visible, so no separate draw follows.
        ShowControl(m_control);
        m_firstDraw = false;
    }
    else
    {
        Draw1Control(m_control);
    }
}

void CMacControlView::Click(EventRecord* event)
{
    if (m_control != nullptr)
        TrackControl(m_control, event->where, nullptr);
}

void CMacControlView::Offset(int16_t dh, int16_t dv)
{
    CCustomView::Offset(dh, dv);
    // MoveControl takes an absolute place, so the base must shift m_frame first.
    if (m_control != nullptr)
        MoveControl(m_control, m_frame.left, m_frame.top);
}

void CMacControlView::SetTitle(const unsigned char* title)
{
    // Copies the length byte and the text, at most 256 bytes, which is just what m_title holds.
    std::memcpy(m_title, title, 1u + title[0]);
}

void CMacControlView::SetTitleString(const char* title)
{
    // A title of 300 characters is cut to 255, the most a length byte can express.
    const size_t length = strnlen(title, 255);
    m_title[0] = static_cast<unsigned char>(length);
    std::memcpy(m_title + 1, title, length);
}

void CMacControlView::DisposeOfControl()
{
    DisposeControl(m_control);
    m_control = nullptr;
}

int16_t CButtonView::GetProcID()
{
    return kPushButton;
}

int16_t CCheckBoxView::GetProcID()
{
    return kCheckBox;
}

int16_t CRadioButtonView::GetProcID()
{
    return kRadioButton;
}

CResControlView::CResControlView()
{
    m_maximum = 0;
}

ControlRef CResControlView::CreateControl()
{
    RequireCondition(m_controlID != -1);
    const int16_t previous = UseResourceFile();
    ControlRef control = GetNewControl(m_controlID, GetWindowFromPort(m_port));
    RestoreResourceFile(previous);
    RequireNonNull(control);
    MoveControl(control, m_frame.left, m_frame.top);
    // The view gives the position and the resource the size: an 80 by 20 control in a view at left
    // 30, top 50 gives right 110, bottom 70.
    GetControlBounds(control, &m_frame);
    return control;
}
