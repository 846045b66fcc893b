#pragma once

#include "PlugInLibrary/CCustomView.h"

#include "Platform/Carbon/TextEdit.h"

// A line or box of text in font 3, size 9. It also shows the text control editor's value.
class CStaticTextView : public CCustomView
{
public:
    ~CStaticTextView() override;

    [[nodiscard]] virtual int16_t GetFont();
    [[nodiscard]] virtual int16_t GetSize();
    [[nodiscard]] virtual int16_t GetFace();
    // The box for one line of text inside the rectangle.
    virtual void GetTextBox(Rect* box);
    // The clipboard's text, up to 255 characters; empty without one.
    virtual void GetScrapText(Str255 text);
    virtual void DrawText(const Rect* area);
    // Wraps the text in a box at least one line high; a lower box gets one line, shortened to fit.
    virtual void DrawTextBox(const unsigned char* text, int16_t length, const Rect* box, int16_t justification);

    // After the custom view's list: "left", "right", "center", "default" and strings, appended to the
    // text up to 255 characters.
    void Configure(SViewDescription& description) override;
    void DrawContent(const Rect* area) override;
    void GetForeColor(RGBColor* colour) override;

    // A changed text is redrawn by the owner.
    void SetText(const unsigned char* text);
    void GetText(Str255 text) const;
    void SetTextString(const char* text);
    [[nodiscard]] int16_t GetJustification() const { return m_justification; }

protected:
    bool m_modified = false;
    TEHandle m_textEdit = nullptr;
    Str255 m_text{};
    int16_t m_justification = teFlushDefault;
    RGBColor m_savedForeColour{};
    RGBColor m_savedBackColour{};
};
