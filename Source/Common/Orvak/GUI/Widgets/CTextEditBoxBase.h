#pragma once

#include "Orvak/Core/CEventProvider.h"
#include "Orvak/DataModel/TICaptureObject.h"
#include "Orvak/GUI/Mac/CWidget.h"
#include "Orvak/Graphics/CRGBColor.h"

namespace Orvak::Core
{
class ICommand;
}

namespace Orvak::Graphics
{
class IFont;
}

namespace Orvak::GUI::Widgets
{
// The native single-line text field over a capturable text value: it shows the value, writes the
// typed text back (on every change, or when editing ends), holds the value captured while the
// user edits, reports the Return key, and serves the Command editing keys without an Edit menu.
// Setters called before the field exists keep their value for its creation.
class CTextEditBoxBase : public CWidget
{
public:
    // The value must outlive the box.
    explicit CTextEditBoxBase(DataModel::TICaptureValue<const char*>& value);
    CTextEditBoxBase(const CTextEditBoxBase&) = delete;
    CTextEditBoxBase& operator=(const CTextEditBoxBase&) = delete;
    ~CTextEditBoxBase() override;

    bool CreateNativeView(IWidget& parent) override;
    NativeClass* RegisterViewClass(NativeClass* superclass, const char* name) override;
    void OnNativeInputEvent(Private::COSXNativeNSEvent& event) override;
    // Also runs when the value changes: the field shows the value's text.
    void Invalidate() override;

    void SetTextColor(const Graphics::CRGBColor& color);
    void SetBackgroundColor(const Graphics::CRGBColor& color);
    // Kept only; the field has no separate colour while it edits.
    void SetEditBackgroundColor(const Graphics::CRGBColor& color);
    void SetFont(const Graphics::IFont& font);
    void SetBordered(bool bordered);
    void SetReportEveryChange(bool everyChange) { m_reportEveryChange = everyChange; }
    [[nodiscard]] bool IsReportingEveryChange() const { return m_reportEveryChange; }
    // Selects the whole text and starts editing.
    void SelectText();
    DataModel::TICaptureValue<const char*>& GetTextValue() { return m_value; }
    // Fired when Return is released in the box.
    Core::IEventProvider& GetReturnPressedEventProvider() { return m_returnPressed; }

private:
    [[nodiscard]] NativeObject* Field() const;
    void SendColor(const char* selector, const Graphics::CRGBColor& color) const;
    void OnBeginEditing();
    void OnTextChanged();
    void OnEndEditing();
    [[nodiscard]] bool OnKeyEquivalent(NativeObject* view, NativeObject* event);

    DataModel::TICaptureValue<const char*>& m_value;
    Core::ICommand* m_valueListener = nullptr;
    bool m_refreshing = false;
    bool m_reportEveryChange = true;
    Core::CEventProvider m_returnPressed;
    Graphics::CRGBColor m_textColor;
    Graphics::CRGBColor m_backgroundColor;
    Graphics::CRGBColor m_editBackgroundColor;
    Graphics::IFont* m_font = nullptr;
    bool m_bordered = true;

    friend struct STextEditBoxMethods;
};
} // namespace Orvak::GUI::Widgets
