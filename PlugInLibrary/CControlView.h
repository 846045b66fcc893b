#pragma once

#include "PlugInLibrary/CCustomView.h"

class CControlEditor;
class CProcess;

// One control value with a name, a number of steps and a default, and the editors that show it. The
// value runs over the whole signed 32-bit range: -2147483648 is the lowest setting, 2147483647 the
// highest. Editors attach on Connect; the view tells them when to show the value again.
class CControlView : public CCustomView
{
public:
    CControlView();
    // Detaches the editors still attached.
    ~CControlView() override;

    [[nodiscard]] virtual int32_t GetNumSteps();
    [[nodiscard]] virtual int32_t GetDefaultValue();
    [[nodiscard]] virtual int32_t GetValue();
    // Stores the value; the editors are not told.
    virtual void SetValue(int32_t value);
    virtual void GetName(Str63 name);
    // The decimal text of the value's signed upper half.
    virtual void ValueToText(int32_t value, Str255 text, int16_t maxLength);
    // 0 on success; the value is written then.
    virtual int32_t TextToValue(int32_t* value, const char* text);
    virtual void IsKeyValid(int16_t key, bool* valid);
    // On a change, stored and every editor redrawn.
    virtual void SetHighlighted(bool on);
    // Stores all three (the text cut to 255 characters); every editor is redrawn when the colour or
    // the code changed.
    virtual void SetHighlightInfo(int16_t colour, int16_t code, const char* text);

    [[nodiscard]] bool IsProcessControl() override;
    [[nodiscard]] bool IsHighlighted() override;
    void GetHighlight(int16_t* colour, int16_t* code, char* text) override;
    // After the custom view's list: a string (the name, cut to 63 characters), the number of steps,
    // the value and optionally the default value, all integers.
    void Configure(SViewDescription& description) override;

    // The value of a step, and the step nearest a value, over GetNumSteps steps spread evenly over the
    // range; with an odd number of steps the middle one is exactly 0.
    [[nodiscard]] int32_t StepToValue(int32_t step);
    [[nodiscard]] int32_t GetStep();
    void SetStep(int32_t step);
    // Throws CDAEError -7400 for an editor attached to another view.
    void AttachEditor(CControlEditor* editor);
    void DetachEditor(CControlEditor* editor);
    // Virtual so that a process's tests can watch the notifications.
    virtual void NotifyEditors();
    [[nodiscard]] CControlEditor* GetFirstEditor() const { return m_editors; }

    static constexpr int32_t kLowestValue = -2147483647 - 1;
    static constexpr int32_t kHighestValue = 2147483647;

protected:
    void RedrawEditors();

    CControlEditor* m_editors = nullptr;
    int32_t m_numSteps = 1;
    int32_t m_value = kLowestValue;
    int32_t m_defaultValue = 0;
    Str63 m_name{};
    bool m_highlighted = false;
    int16_t m_highlightColour = 0;
    int16_t m_highlightCode = 0;
    char m_highlightText[256]{};
};

// A control view bound to one control of a plug-in instance: every read and write goes to the
// process, so its editors show and change the plug-in's real parameter. Unbound, it answers from its
// own fields.
class CProcessControlView : public CControlView
{
public:
    // Stores both; with a process the value is read from it; notify tells the editors.
    virtual void Bind(CProcess* process, int32_t index, bool notify);

    [[nodiscard]] int32_t GetNumSteps() override;
    [[nodiscard]] int32_t GetDefaultValue() override;
    [[nodiscard]] int32_t GetValue() override;
    // Stores the value, then sends it through the process.
    void SetValue(int32_t value) override;
    void ValueToText(int32_t value, Str255 text, int16_t maxLength) override;
    int32_t TextToValue(int32_t* value, const char* text) override;
    void IsKeyValid(int16_t key, bool* valid) override;
    [[nodiscard]] bool IsProcessControl() override;
    void GetControlIndex(int32_t* index) override;
    // The process's idle, then the host's idle callback, then the sub-views.
    void Idle(int32_t ticks) override;

    [[nodiscard]] CProcess* GetProcess() const { return m_process; }
    [[nodiscard]] int32_t GetBoundIndex() const { return m_index; }

private:
    CProcess* m_process = nullptr;
    int32_t m_index = 0;
};
