#pragma once

#include "PlugInLibrary/CCustomView.h"

#include "Platform/Carbon/Controls.h"

// A native control in the view's frame, made when the view gets a port and disposed of when it loses
// it. Clicks are tracked by the control itself; the view reads no value back.
class CMacControlView : public CCustomView
{
public:
    ~CMacControlView() override;

    // The control's definition; the base has none (CDAEError -7400).
    [[nodiscard]] virtual int16_t GetProcID();
    [[nodiscard]] virtual ControlRef CreateControl();

    // After the custom view's list: the title, then the minimum, maximum and value.
    void Configure(SViewDescription& description) override;
    // Throws CDAEError -7053 when the control cannot be made.
    void SetPort(GrafPtr port) override;
    void DrawContent(const Rect* area) override;
    void Click(EventRecord* event) override;
    void Offset(int16_t dh, int16_t dv) override;

    // The first 255 characters of the title.
    void SetTitle(const unsigned char* title);
    void SetTitleString(const char* title);
    [[nodiscard]] ControlRef GetControl() const { return m_control; }

protected:
    void DisposeOfControl();

    ControlRef m_control = nullptr;
    Str255 m_title{};
    int16_t m_minimum = 0;
    int16_t m_maximum = 1;
    int16_t m_value = 0;
    bool m_firstDraw = true;
};

class CButtonView : public CMacControlView
{
public:
    [[nodiscard]] int16_t GetProcID() override;
};

class CCheckBoxView : public CMacControlView
{
public:
    [[nodiscard]] int16_t GetProcID() override;
};

class CRadioButtonView : public CMacControlView
{
public:
    [[nodiscard]] int16_t GetProcID() override;
};

// A control described by a 'CNTL' resource of the plug-in; its frame becomes the control's bounds at
// the view's top-left.
class CResControlView : public CMacControlView
{
public:
    CResControlView();

    // Throws CDAEError -7400 without an id, -7053 without the resource.
    [[nodiscard]] ControlRef CreateControl() override;
    void SetControlID(int16_t id) { m_controlID = id; }

private:
    int16_t m_controlID = -1;
};
