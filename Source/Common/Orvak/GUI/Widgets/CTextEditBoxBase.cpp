/*
 * Keeps a native text field and a capturable text value showing the same text. The native class
 * gets extra methods that find the box through an instance variable and turn the editing messages
 * into OnBeginEditing, OnTextChanged and OnEndEditing, which capture the value, write it and
 * release it. In the other direction a change of the value runs Invalidate, which rewrites the
 * field only if the texts differ. Colours, font and border are kept in members and sent when the
 * field is made.
 */
#include "Orvak/GUI/Widgets/CTextEditBoxBase.h"

#include "Orvak/Core/TCommand.h"
#include "Orvak/GUI/IKeyEvent.h"
#include "Orvak/GUI/Mac/CAutoreleasePool.h"
#include "Orvak/GUI/Mac/CCursor.h"
#include "Orvak/GUI/Mac/COSXKeyEvent.h"
#include "Orvak/GUI/Mac/OSXCursors.h"
#include "Orvak/GUI/Mac/OSXGUIUtils.h"
#include "Orvak/GUI/Mac/PlatformForwarders.h"
#include "Orvak/GUI/Widgets/NativeControlSupport.h"
#include "Orvak/Graphics/IFont.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Constants.h"
#include "Platform/Foundation/String.h"
#include "Platform/Runtime/Runtime.h"

#include <cstring>

namespace Orvak::GUI::Widgets
{
namespace Runtime = Platform::Runtime;
namespace AppKit = Platform::AppKit;
using Private::COSXNativeNotificationEvent;

namespace
{
constexpr const char* kTextEditBoxMember = "m_GUISysTextEditBoxBaseMember";

// The field's text as UTF-8, valid until the innermost pool drains; null when it has none.
const char* FieldText(NativeObject* field)
{
    return Platform::Foundation::StringUTF8(Send<NativeObject*>(field, Sel("stringValue")));
}
} // namespace

// The view methods the box adds to its class; each finds the box through the view.
struct STextEditBoxMethods
{
    // Null once the box is destroyed, since the destructor clears the variable; callers must
    // check.
    static CTextEditBoxBase* BoxOf(NativeObject* view)
    {
        return static_cast<CTextEditBoxBase*>(Runtime::GetIvar(view, kTextEditBoxMember));
    }

    // Serves three selectors and tells them apart by name, after the widget's default handling has
    // run. The last branch stands for textDidEndEditing:, so a selector added in RegisterViewClass
    // needs a branch of its own here.
    static void Notification(NativeObject* self, NativeSelector cmd, NativeObject* notification)
    {
        CTextEditBoxBase* box = BoxOf(self);
        if (box == nullptr)
            return;
        COSXNativeNotificationEvent event(self, cmd, notification);
        box->DefaultProc(event);
        const std::string name = cmd.Name();
        if (name == "textDidBeginEditing:")
            box->OnBeginEditing();
        else if (name == "textDidChange:")
            box->OnTextChanged();
        else
            box->OnEndEditing();
    }

    static signed char PerformKeyEquivalent(NativeObject* self, NativeSelector, NativeObject* event)
    {
        CTextEditBoxBase* box = BoxOf(self);
        return box != nullptr && box->OnKeyEquivalent(self, event) ? YES : NO;
    }
};

CTextEditBoxBase::CTextEditBoxBase(DataModel::TICaptureValue<const char*>& value)
    : m_value(value), m_textColor(GetSystemColor(0)), m_backgroundColor(GetSystemColor(1)),
      m_editBackgroundColor(GetSystemColor(1))
{
    m_valueListener = new Core::TCommand<CTextEditBoxBase>(this, &CTextEditBoxBase::Invalidate);
    m_value.GetValueChangedEventProvider().AddListener(m_valueListener);
    ICursor* cursor = CreateSystemCursor(eCursorIBeam);
    SetCursor(cursor);
    delete cursor;
    SetSize({75, 23});
    SetFocusable(true);
}

CTextEditBoxBase::~CTextEditBoxBase()
{
    // Done first, so that a later change of the value, which outlives the box, cannot call into
    // it.
    m_value.GetValueChangedEventProvider().RemoveListener(m_valueListener, true);
    delete m_font;
    // The field may outlive the box for a moment: its methods must not find it.
    Runtime::SetIvar(Field(), kTextEditBoxMember, nullptr);
}

NativeObject* CTextEditBoxBase::Field() const
{
    return AsNativeControl(m_nativeView, "NSTextField");
}

NativeClass* CTextEditBoxBase::RegisterViewClass(NativeClass* superclass, const char* name)
{
    NativeClass* cls = CWidget::RegisterViewClass(superclass, name);
    if (cls == nullptr)
        return nullptr;
    // The field is the delegate of the field editor that does the actual editing, so these
    // messages arrive at the view itself.
    for (const char* selector : {"textDidBeginEditing:", "textDidChange:", "textDidEndEditing:"})
        AddNativeMethod(cls, Sel(selector), &STextEditBoxMethods::Notification);
    AddNativeMethod(cls, Sel("performKeyEquivalent:"), &STextEditBoxMethods::PerformKeyEquivalent);
    Runtime::AddIvar(cls, kTextEditBoxMember, "^{CTextEditBoxBase=}");
    return cls;
}

bool CTextEditBoxBase::CreateNativeView(IWidget& parent)
{
    if (!CreateNativeViewOfClass(parent.GetNativeView(), Runtime::LookupClass("NSTextField"), "CTextEditBoxBase"))
        return false;
    // Set before the settings below, so that the view's methods can already find the box.
    Runtime::SetIvar(m_nativeView, kTextEditBoxMember, this);
    NativeObject* field = Field();
    if (m_font != nullptr)
    {
        if (NativeObject* font = AsNSFont(m_font->GetNativeFont()))
            Send<void>(field, Sel("setFont:"), font);
    }
    SendColor("setTextColor:", m_textColor);
    SendColor("setBackgroundColor:", m_backgroundColor);
    Send<void>(field, Sel("setBordered:"), m_bordered ? YES : NO);
    // Lets text longer than the field scroll sideways while it is edited.
    Send<void>(Send<NativeObject*>(field, Sel("cell")), Sel("setScrollable:"), YES);
    NativeObject* text = NSStringFromUTF8(m_value.GetValue());
    Send<void>(field, Sel("setStringValue:"), text);
    Runtime::Release(text);
    return true;
}

void CTextEditBoxBase::SendColor(const char* selector, const Graphics::CRGBColor& color) const
{
    // Without a field nothing is sent; the setters have stored the colour by then and
    // CreateNativeView sends it.
    NativeObject* field = Field();
    if (field == nullptr)
        return;
    NativeObject* native = NSColorFromRGB(color);
    Send<void>(field, Sel(selector), native);
    Runtime::Release(native);
}

void CTextEditBoxBase::Invalidate()
{
    CWidget::Invalidate();
    // Stops a nested call, should writing the field below lead back here.
    if (m_refreshing)
        return;
    // Owns the text FieldText returns, so it must stay open until the comparison is done.
    const CAutoreleasePool pool;
    m_refreshing = true;
    const char* shown = FieldText(Field());
    const char* value = m_value.GetValue();
    // With a null on either side the pointers are compared: two nulls match, a null and a text
    // differ. Otherwise the characters decide. After the user types "ab" the value is set to "ab",
    // the texts match, and the field is not rewritten in the middle of typing.
    const bool differ = (shown == nullptr || value == nullptr) ? shown != value : std::strcmp(shown, value) != 0;
    if (differ)
    {
        NativeObject* text = NSStringFromUTF8(value);
        Send<void>(Field(), Sel("setStringValue:"), text);
        Runtime::Release(text);
    }
    m_refreshing = false;
}

void CTextEditBoxBase::SetTextColor(const Graphics::CRGBColor& color)
{
    if (color == m_textColor)
        return;
    m_textColor = color;
    SendColor("setTextColor:", color);
}

void CTextEditBoxBase::SetBackgroundColor(const Graphics::CRGBColor& color)
{
    if (color == m_backgroundColor)
        return;
    m_backgroundColor = color;
    SendColor("setBackgroundColor:", color);
}

void CTextEditBoxBase::SetEditBackgroundColor(const Graphics::CRGBColor& color)
{
    m_editBackgroundColor = color;
}

void CTextEditBoxBase::SetFont(const Graphics::IFont& font)
{
    delete m_font;
    m_font = font.Clone();
    if (NativeObject* native = m_font != nullptr ? AsNSFont(m_font->GetNativeFont()) : nullptr)
        Send<void>(Field(), Sel("setFont:"), native);
}

void CTextEditBoxBase::SetBordered(bool bordered)
{
    m_bordered = bordered;
    Send<void>(Field(), Sel("setBordered:"), bordered ? YES : NO);
}

void CTextEditBoxBase::SelectText()
{
    Send<void>(Field(), Sel("selectText:"), static_cast<NativeObject*>(nullptr));
}

void CTextEditBoxBase::OnBeginEditing()
{
    m_value.Capture();
}

void CTextEditBoxBase::OnTextChanged()
{
    // Otherwise the text waits for OnEndEditing, which writes it whatever this flag says.
    if (!m_reportEveryChange)
        return;
    const CAutoreleasePool pool;
    m_value.SetValue(FieldText(Field()));
}

// Writes the final text while the value is still captured, then gives up the capture taken in
// OnBeginEditing. The pool spans SetValue because the text pointer dies with it.
void CTextEditBoxBase::OnEndEditing()
{
    {
        const CAutoreleasePool pool;
        m_value.SetValue(FieldText(Field()));
    }
    m_value.Release();
}

void CTextEditBoxBase::OnNativeInputEvent(Private::COSXNativeNSEvent& event)
{
    CWidget::OnNativeInputEvent(event);
    NativeObject* nsEvent = event.GetNSEvent();
    // Only key-up counts, so holding Return down, which repeats the key-down, notifies once.
    if (nsEvent == nullptr || Send<unsigned>(nsEvent, Sel("type")) != AppKit::NSKeyUp)
        return;
    if (Private::COSXKeyEvent(event).GetKey() == eKeyReturn)
        m_returnPressed.Notify();
}

bool CTextEditBoxBase::OnKeyEquivalent(NativeObject* view, NativeObject* event)
{
    const unsigned flags = Send<unsigned>(event, Sel("modifierFlags")) & AppKit::NSDeviceIndependentModifierFlagsMask;
    // The modifiers must be Command alone: Command+Shift+V does not match and goes on to the
    // field's own handling.
    if (HasFocus() && flags == AppKit::NSCommandKeyMask)
    {
        NativeObject* key = Send<NativeObject*>(event, Sel("charactersIgnoringModifiers"));
        // Paired by index: "v" is 2 in both arrays, which sends paste:. The loop bound 4 must
        // follow their length.
        static const char* const kKeys[] = {"x", "c", "v", "a"};
        static const char* const kActions[] = {"cut:", "copy:", "paste:", "selectAll:"};
        for (int i = 0; i < 4; ++i)
        {
            if (Platform::Foundation::StringEquals(key, kKeys[i]))
            {
                // Nil goes to the first responder: the field editor while the field edits.
                NativeObject* target = NativeDynamicCast(view, Runtime::LookupClass("NSTextView"));
                return Send<signed char>(AppKit::SharedApplication(), Sel("sendAction:to:from:"), Sel(kActions[i]),
                                         target, target) != NO;
            }
        }
    }
    // Goes past the override added in RegisterViewClass, which would otherwise call itself.
    return Runtime::SendSuper<signed char>(view, Runtime::LookupClass("NSTextField"), Sel("performKeyEquivalent:"),
                                           event) != NO;
}
} // namespace Orvak::GUI::Widgets
