/*
 * Shows a text as the platform's tooltip over a host, which is a widget or a light widget. It
 * registers a rectangle on the host's native view, or on its root's, with an owner object; the
 * platform then calls StringForToolTip, which finds the tooltip through the user data and lets
 * TextAt hit-test and answer. Size and move events register the rectangle afresh. There is one
 * host and one registration at a time, so taking a new host starts with Detach.
 */
#include "Orvak/GUI/Widgets/CTooltipBase.h"

#include "Orvak/GUI/ILightWidget.h"
#include "Orvak/GUI/IWidget.h"
#include "Orvak/GUI/IWindow.h"
#include "Orvak/GUI/LightWidgets/CLightWidget.h"
#include "Orvak/GUI/Mac/CWidgetRoot.h"
#include "Orvak/GUI/Mac/OSXGUIUtils.h"
#include "Orvak/Graphics/CFont.h"
#include "Platform/Runtime/Autorelease.h"
#include "Platform/Runtime/MessageSend.h"

#include <memory>
#include <utility>

namespace Orvak::GUI::Widgets
{
namespace Runtime = Platform::Runtime;
using Runtime::Send;

CTooltipBase::CTooltipBase(Core::TIConstValue<const char*>* text, bool balloon)
    : m_text(text),
      m_font(new Graphics::CFont(Graphics::CFont::GetDefaultFontDescription())),
      m_textListener(this, &CTooltipBase::OnTextChanged),
      m_sizeListener(this, &CTooltipBase::Refresh),
      m_moveListener(this, &CTooltipBase::Refresh),
      m_hostDeletedListener(this, &CTooltipBase::OnHostDeleted),
      m_owner(Runtime::CreateInstance(GetOwnerClass())),
      m_balloon(balloon)
{
    if (m_text != nullptr)
        m_text->GetValueChangedEventProvider().AddListener(m_textListener);
}

CTooltipBase::~CTooltipBase()
{
    // The text is not owned and must still exist here, as its listener is taken off.
    if (m_text != nullptr)
        m_text->GetValueChangedEventProvider().RemoveListener(m_textListener);
    delete m_font;
    // Before the owner is released: the registered rectangle names both the owner and this object.
    Detach();
    Runtime::Release(m_owner);
}

NativeClass* CTooltipBase::GetOwnerClass()
{
    const std::unique_ptr<char[]> name(MakeUniqueClassName("CTooltipBase_COSXTooltipOwner"));
    if (NativeClass* existing = GetNativeClass(name.get()))
        return existing;
    NativeClass* cls = AllocateNativeClass(name.get(), nullptr);
    if (cls == nullptr)
        return nullptr;
    // The class needs no instance variable: the tooltip arrives as the user data given in
    // RegisterRect.
    AddNativeMethod(cls, NativeSelector::Register("view:stringForToolTip:point:userData:"), &StringForToolTip);
    RegisterNativeClass(cls);
    return cls;
}

NativeObject* CTooltipBase::StringForToolTip(NativeObject*, NativeSelector, NativeObject* view, int, NSPoint point,
                                             void* userData)
{
    auto* tooltip = static_cast<CTooltipBase*>(userData);
    return tooltip != nullptr ? tooltip->TextAt(view, point) : nullptr;
}

NativeObject* CTooltipBase::TextAt(NativeObject* view, NSPoint point)
{
    Core::C2DPoint where = FromNativeViewPoint(view, point);
    bool hit = false;
    if (m_hostWidget != nullptr)
        hit = m_hostWidget->HitTest(where);
    if (m_hostLightWidget != nullptr)
    {
        // The host's position is subtracted so that the hit test sees its own coordinates: for a
        // host at (30, 40) sized 100 by 20, the point (50, 45) becomes (20, 5).
        const Core::C2DPoint position = m_hostLightWidget->GetWindowPosition();
        if (where.IsInside(Core::C2DRectangle(position, m_hostLightWidget->GetSize())))
        {
            where = Core::C2DPoint(where.x - position.x, where.y - position.y);
            hit = m_hostLightWidget->HitTest(where);
        }
    }
    // Where the host's hit test fails there is no text to show, even within the registered
    // rectangle.
    if (!hit)
        return nullptr;
    // The caller does not release the result, so the new string is autoreleased.
    return Runtime::Autorelease(NSStringFromUTF8(m_text != nullptr ? m_text->GetValue() : nullptr));
}

bool CTooltipBase::Create(IWidget& widget)
{
    Detach();
    m_hostWidget = &widget;
    RegisterOnWidget();
    AttachListeners();
    return true;
}

bool CTooltipBase::Create(ILightWidget& widget)
{
    Detach();
    m_hostLightWidget = &widget;
    const bool registered = RegisterOnLightWidget();
    // Also without a root: the next size change registers the tooltip once there is one.
    AttachListeners();
    return registered;
}

bool CTooltipBase::Create(IWindow& window)
{
    // The tooltip binds to the content widget of this moment; without one it answers false and the
    // present host stays.
    IWidget* content = window.GetContent();
    return content != nullptr && Create(*content);
}

void CTooltipBase::SetBackgroundColor(const Graphics::CRGBColor&) {}

void CTooltipBase::SetTextColor(const Graphics::CRGBColor&) {}

void CTooltipBase::SetDelay(int) {}

void CTooltipBase::SetShowTime(int) {}

void CTooltipBase::SetShowOnClick(bool) {}

void CTooltipBase::SetFont(const Graphics::IFont& font)
{
    // Cloned before the delete, so that passing the font held now works too.
    Graphics::IFont* copy = font.Clone();
    delete m_font;
    m_font = copy;
}

bool CTooltipBase::RegisterOnWidget()
{
    const Core::C2DSize size = m_hostWidget->GetSize();
    // In the widget's own coordinates: a 200 by 50 host registers (0, 0, 200, 50).
    RegisterRect(m_hostWidget->GetNativeView(), Core::C2DRectangle(0, 0, size.width, size.height));
    return true;
}

bool CTooltipBase::RegisterOnLightWidget()
{
    IWidget* root = m_hostLightWidget->GetNativeRoot();
    if (root == nullptr)
        return false;
    RegisterRect(root->GetNativeView(), GetLightWidgetVisibleRect(*m_hostLightWidget));
    return true;
}

void CTooltipBase::RegisterRect(NativeObject* view, const Core::C2DRectangle& rect)
{
    static const NativeSelector addToolTipRect = NativeSelector::Register("addToolTipRect:owner:userData:");
    view = AsNSView(view);
    // A host without its view yet registers when its size is first set.
    if (view == nullptr)
        return;
    // One registration at a time: an earlier one would stay behind, pointing at this tooltip.
    UnregisterRect();
    // The user data is a bare pointer to this object, so the registration must be removed before
    // the tooltip is destroyed.
    m_tag = Send<NSInteger>(view, addToolTipRect, ToNativeViewRect(view, rect), m_owner, static_cast<void*>(this));
    // Retained so that UnregisterRect can still reach this view after the host has dropped it.
    m_tagView = Runtime::Retain(view);
}

void CTooltipBase::UnregisterRect()
{
    static const NativeSelector removeToolTip = NativeSelector::Register("removeToolTip:");
    if (m_tagView == nullptr)
        return;
    // Removed from the view it was registered on, which the host may no longer have (it moved to
    // another tree, or its view was made again); another view's tag of the same number is left be.
    Send<void>(m_tagView, removeToolTip, static_cast<NSInteger>(m_tag));
    // The null view, not the tag, marks that nothing is registered; a second call returns early.
    Runtime::Release(std::exchange(m_tagView, nullptr));
    m_tag = -1;
}

void CTooltipBase::AttachListeners()
{
    if (m_hostWidget != nullptr)
    {
        m_hostWidget->GetSizeChangedEventProvider().AddListener(m_sizeListener);
        // Among hosts of the widget kind only a CWidgetRoot supplies a deletion event here; for
        // others m_hostDeleted stays null.
        if (auto* root = dynamic_cast<CWidgetRoot*>(m_hostWidget))
            m_hostDeleted = &root->GetDeletedEventProvider();
    }
    if (m_hostLightWidget != nullptr)
    {
        m_hostLightWidget->GetSizeChangedEventProvider().AddListener(m_sizeListener);
        if (auto* light = dynamic_cast<CLightWidget*>(m_hostLightWidget))
        {
            m_hostDeleted = &light->GetDeletedEventProvider();
            // A widget that only moves keeps its size: the rectangle follows it all the same.
            m_hostMoved = &light->GetMovedEventProvider();
            m_hostMoved->AddListener(m_moveListener);
        }
    }
    if (m_hostDeleted != nullptr)
        m_hostDeleted->AddListener(m_hostDeletedListener);
}

void CTooltipBase::Refresh()
{
    // Needed although RegisterRect also unregisters: with no view or no root the registration
    // stops before that point, and the old rectangle would stay.
    UnregisterRect();
    if (m_hostWidget != nullptr)
        RegisterOnWidget();
    if (m_hostLightWidget != nullptr)
        RegisterOnLightWidget();
}

void CTooltipBase::Detach()
{
    UnregisterRect();
    if (m_hostWidget != nullptr)
        m_hostWidget->GetSizeChangedEventProvider().RemoveListener(m_sizeListener);
    if (m_hostLightWidget != nullptr)
        m_hostLightWidget->GetSizeChangedEventProvider().RemoveListener(m_sizeListener);
    if (m_hostDeleted != nullptr)
        m_hostDeleted->RemoveListener(m_hostDeletedListener);
    if (m_hostMoved != nullptr)
        m_hostMoved->RemoveListener(m_moveListener);
    // Cleared last, since the removals above go through these pointers; a further Detach then
    // finds nothing to do.
    m_hostDeleted = nullptr;
    m_hostMoved = nullptr;
    m_hostWidget = nullptr;
    m_hostLightWidget = nullptr;
}
} // namespace Orvak::GUI::Widgets
