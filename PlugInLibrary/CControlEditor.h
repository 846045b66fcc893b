#pragma once

#include "PlugInLibrary/CCustomView.h"

class CControlView;
class CProcess;

// A view that shows one control value and lets the user change it. It finds its control view by id
// when the tree is connected (making a process control view at the root when no view has the id),
// reads and writes the value through it, and is told when the value changed. A click on an editor of a
// plug-in control touches the control for the duration of the gesture, so that the host records it.
class CControlEditor : public CCustomView
{
public:
    CControlEditor();
    // Detaches from the control view.
    ~CControlEditor() override;

    [[nodiscard]] virtual int32_t GetDefaultValue();
    virtual void SetValue(int32_t value);
    // The value changed: show it.
    virtual void ValueChanged();
    virtual void InvalidateValue();
    // The point that stands for the value: the centre of the frame.
    [[nodiscard]] virtual Point GetHotSpot();

    // After the custom view's list: exactly one four-character literal, the control view's id.
    void Configure(SViewDescription& description) override;
    void Connect() override;
    void Disconnect() override;
    void Click(EventRecord* event) override;
    void GetControlIndex(int32_t* index) override;
    [[nodiscard]] bool IsHighlighted() override;
    void GetHighlight(int16_t* colour, int16_t* code, char* text) override;

    [[nodiscard]] int32_t GetValue();
    [[nodiscard]] int32_t GetNumSteps();
    [[nodiscard]] int32_t StepToValue(int32_t step);
    [[nodiscard]] int32_t GetStep();
    void SetStep(int32_t step);
    void SetControlView(CControlView* view) { m_controlView = view; }
    [[nodiscard]] CControlView* GetControlView() const { return m_controlView; }
    [[nodiscard]] CControlEditor* GetNextEditor() const { return m_nextEditor; }
    void SetNextEditor(CControlEditor* editor) { m_nextEditor = editor; }
    void SetControlViewID(OSType id) { m_controlViewID = id; }
    [[nodiscard]] OSType GetControlViewID() const { return m_controlViewID; }

protected:
    // The process and control index of the control view when it is bound to a plug-in control.
    [[nodiscard]] bool GetBoundProcess(CProcess** process, int32_t* index);
    // Inside the frame but outside the visible part: where a drag from a pop-up menu ends.
    [[nodiscard]] bool IsHiddenPart(Point mouse);
    // Lets the control view idle (its process runs while the user holds the mouse).
    void IdleControlView();
    // The colour scheme a highlight shows in, or the view's own without one.
    [[nodiscard]] int16_t GetHighlightScheme();

    OSType m_controlViewID = kNoID;
    CControlView* m_controlView = nullptr;
    int32_t m_ownValue = 0;

private:
    friend class CControlView;
    CControlEditor* m_nextEditor = nullptr;
};
