#pragma once

#include "PlugInLibrary/CControlEditor.h"

#include "Platform/Carbon/TextEdit.h"

class CStaticTextView;

// An editor that takes the key focus and edits the value as text. Valid keys go into the text; the up
// and down arrows step the value (reverse swaps them).
class CTextEditEditor : public CControlEditor
{
public:
    ~CTextEditEditor() override;

    // After the custom view's list (there is no editor list): at least one token, four-character
    // literals naming the control view and "reverse".
    void Configure(SViewDescription& description) override;
    [[nodiscard]] bool AcceptsFocus() override;
    [[nodiscard]] bool IsHighlighted() override;
    void Track(EventRecord* event, bool fromPopUp) override;
    void FocusKey(int16_t key, bool* handled) override;
    void EndFocus(bool accept) override;
    void Activate() override;
    void Deactivate() override;
    void Idle(int32_t ticks) override;

    [[nodiscard]] bool IsEditing() const { return m_textEdit != nullptr; }
    [[nodiscard]] TEHandle GetTextEdit() const { return m_textEdit; }

protected:
    void DisposeTextEdit();

    TEHandle m_textEdit = nullptr;
    bool m_reverse = false;
    bool m_modified = false;
};

// A text editor that shows the value in its static text sub-view 'text' and edits it on top of it.
// An accepted, changed text goes to the control view's conversion; a text it refuses is replaced by
// the current value again.
class CTextControlEditor : public CTextEditEditor
{
public:
    void Connect() override;
    void ValueChanged() override;
    void DrawTree(const Rect* area) override;
    void DrawContent(const Rect* area) override;
    void BeginFocus() override;
    void EndFocus(bool accept) override;

    [[nodiscard]] CStaticTextView* GetTextView() const { return m_textView; }

    static constexpr OSType kTextViewID = 0x74657874; // 'text'
    // The longest text handed to the conversion.
    static constexpr size_t kMaxConvertedText = 30;

private:
    void RestoreColours();

    CStaticTextView* m_textView = nullptr;
    RGBColor m_savedForeColour{};
    RGBColor m_savedBackColour{};
};
