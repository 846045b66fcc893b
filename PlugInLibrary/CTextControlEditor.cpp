#include "PlugInLibrary/CTextControlEditor.h"

#include "PlugInLibrary/CControlView.h"
#include "PlugInLibrary/CDAEError.h"
#include "PlugInLibrary/CStaticTextView.h"
#include "PlugInLibrary/ViewDescription.h"
#include "Platform/Carbon/MemoryManager.h"
#include "Platform/Carbon/QuickDrawText.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr int16_t kEditFont = 3;
constexpr int16_t kEditSize = 9;
constexpr int16_t kUpArrow = 30;
constexpr int16_t kDownArrow = 31;
constexpr long kWholeText = 32767;
constexpr RGBColor kBlack{0, 0, 0};
constexpr RGBColor kWhite{0xFFFF, 0xFFFF, 0xFFFF};

// Sets the port's text state for editing and puts it back when it goes.
class CEditTextState
{
public:
    explicit CEditTextState(GrafPtr port)
        : m_port(port)
    {
        if (m_port == nullptr)
            return;
        ::GetPort(&m_previous);
        ::SetPort(m_port);
        m_font = GetPortTextFont(m_port);
        m_size = GetPortTextSize(m_port);
        m_mode = GetPortTextMode(m_port);
        TextFont(kEditFont);
        TextSize(kEditSize);
        TextMode(srcXor);
    }
    ~CEditTextState()
    {
        if (m_port == nullptr)
            return;
        ::SetPort(m_port);
        TextFont(m_font);
        TextSize(m_size);
        TextMode(m_mode);
        ::SetPort(m_previous);
    }
    CEditTextState(const CEditTextState&) = delete;
    CEditTextState& operator=(const CEditTextState&) = delete;

private:
    GrafPtr m_port;
    GrafPtr m_previous = nullptr;
    int16_t m_font = 0;
    int16_t m_size = 0;
    int16_t m_mode = 0;
};
} // namespace

CTextEditEditor::~CTextEditEditor()
{
    DisposeTextEdit();
}

void CTextEditEditor::DisposeTextEdit()
{
    TEDispose(m_textEdit);
    m_textEdit = nullptr;
}

void CTextEditEditor::Configure(SViewDescription& description)
{
    CCustomView::Configure(description);
    const SViewToken* token = description.TakeAttributeList();
    RequireNonNull(token);
    for (; token != nullptr; token = token->next)
    {
        if (token->kind == kViewTokenCode)
            m_controlViewID = static_cast<OSType>(token->value.number);
        else if (token->kind == kViewTokenAttribute && token->value.number == kViewAttributeReverse)
            m_reverse = true;
        else
            RequireCondition(false);
    }
}

bool CTextEditEditor::AcceptsFocus()
{
    return true;
}

bool CTextEditEditor::IsHighlighted()
{
    return false;
}

void CTextEditEditor::Track(EventRecord* event, bool)
{
    if (IsEditing())
    {
        const CEditTextState text(m_port);
        TEClick(event->where, (event->modifiers & shiftKey) != 0, m_textEdit);
        return;
    }
    if (GetRoot()->IsActive())
        BeginFocus();
}

void CTextEditEditor::FocusKey(int16_t key, bool* handled)
{
    *handled = false;
    if (!IsEditing() || m_controlView == nullptr)
        return;
    bool valid = false;
    m_controlView->IsKeyValid(key, &valid);
    if (valid)
    {
        const CEditTextState text(m_port);
        RGBColor savedFore;
        RGBColor savedBack;
        ::GetForeColor(&savedFore);
        ::GetBackColor(&savedBack);
        RGBForeColor(&kBlack);
        RGBBackColor(&kWhite);
        TEKey(key, m_textEdit);
        m_modified = true;
        Rect visible;
        GetVisibleRect(&visible);
        TEUpdate(&visible, m_textEdit);
        RGBForeColor(&savedFore);
        RGBBackColor(&savedBack);
        *handled = true;
        return;
    }
    if (key != kUpArrow && key != kDownArrow)
        return;
    const bool up = (key == kUpArrow) != m_reverse;
    const int32_t step = GetStep() + (up ? 1 : -1);
    if (step >= 0 && step <= GetNumSteps() - 1)
        SetStep(step);
    m_modified = false;
    *handled = true;
}

void CTextEditEditor::EndFocus(bool)
{
    DisposeTextEdit();
}

void CTextEditEditor::Activate()
{
    CControlEditor::Activate();
    if (IsEditing())
        Draw(nullptr);
}

void CTextEditEditor::Deactivate()
{
    CControlEditor::Deactivate();
    if (IsEditing())
        Draw(nullptr);
}

void CTextEditEditor::Idle(int32_t ticks)
{
    if (IsEditing())
        TEIdle(m_textEdit);
    CControlEditor::Idle(ticks);
}

void CTextControlEditor::Connect()
{
    m_textView = dynamic_cast<CStaticTextView*>(FindSubview(kTextViewID));
    if (m_textView != nullptr)
        m_textView->SetRect(&m_frame);
    CTextEditEditor::Connect();
}

void CTextControlEditor::ValueChanged()
{
    Str255 text;
    text[0] = 0;
    if (m_controlView != nullptr)
        m_controlView->ValueToText(GetValue(), text, 255);
    if (m_textView == nullptr)
        return;
    Str255 shown;
    m_textView->GetText(shown);
    if (std::memcmp(shown, text, 1u + text[0]) != 0)
        m_textView->SetText(text);
    if (IsEditing())
    {
        TESetText(text + 1, text[0], m_textEdit);
        TESetSelect(0, kWholeText, m_textEdit);
        Draw(nullptr);
    }
}

void CTextControlEditor::DrawTree(const Rect* area)
{
    // The sub-views first, so that the edited text lies on top of the shown one.
    for (CPlugInView* sub = m_firstSubview; sub != nullptr; sub = sub->GetNextSibling())
    {
        Rect frame;
        sub->GetRect(&frame);
        Rect common;
        if (SectRect(&frame, area, &common))
            sub->DrawTree(&common);
    }
    DrawContent(area);
}

void CTextControlEditor::DrawContent(const Rect* area)
{
    if (IsEditing() && IsActive())
        TEUpdate(area, m_textEdit);
}

void CTextControlEditor::BeginFocus()
{
    if (IsEditing() || m_textView == nullptr)
        return;
    Focus(nullptr);
    try
    {
        const CEditTextState text(m_port);
        TextFont(m_textView->GetFont());
        TextSize(m_textView->GetSize());
        TextFace(m_textView->GetFace());
        Rect box;
        m_textView->GetVisibleRect(&box);
        m_textView->GetTextBox(&box);
        m_textEdit = TENew(&box, &box);
        TESetAlignment(teFlushRight, m_textEdit);
        ::GetForeColor(&m_savedForeColour);
        ::GetBackColor(&m_savedBackColour);
        RGBForeColor(&kBlack);
        RGBBackColor(&kWhite);
        m_textView->SetHilite(true);
        Draw(nullptr);
        Str255 shown;
        m_textView->GetText(shown);
        TESetText(shown + 1, shown[0], m_textEdit);
        TESetSelect(0, kWholeText, m_textEdit);
        TEActivate(m_textEdit);
        m_modified = false;
    }
    catch (...)
    {
        Unfocus();
        throw;
    }
    Unfocus();
}

void CTextControlEditor::RestoreColours()
{
    if (m_port == nullptr)
        return;
    Focus(nullptr);
    RGBForeColor(&m_savedForeColour);
    RGBBackColor(&m_savedBackColour);
    Unfocus();
}

void CTextControlEditor::EndFocus(bool accept)
{
    if (m_port == nullptr)
    {
        if (m_textView != nullptr)
            m_textView->SetHilite(false);
        DisposeTextEdit();
        return;
    }
    if (!IsEditing())
        return;
    bool converted = false;
    int32_t value = 0;
    CharsHandle text = TEGetText(m_textEdit);
    const size_t length = text != nullptr ? static_cast<size_t>(GetHandleSize(text)) : 0;
    if (length > 0 && m_modified && accept && m_controlView != nullptr)
    {
        char cut[kMaxConvertedText + 1];
        const size_t taken = std::min(length, kMaxConvertedText);
        std::memcpy(cut, *text, taken);
        cut[taken] = '\0';
        converted = m_controlView->TextToValue(&value, cut) == 0;
    }
    DisposeTextEdit();
    RestoreColours();
    if (m_textView != nullptr)
        m_textView->SetHilite(false);
    if (converted)
        SetValue(value);
    else
        ValueChanged();
}
