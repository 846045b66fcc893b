#pragma once

#include "Orvak/Core/CCharString.h"
#include "Orvak/Core/CEventProvider.h"
#include "Orvak/Core/IUpdate.h"
#include "Orvak/Core/TCommand.h"
#include "Orvak/Core/TIConnect.h"
#include "Orvak/DataModel/Controls/IParamTextViewer.h"
#include "Orvak/DataModel/Objects/CParamDataToText.h"

namespace Orvak::DataModel::Controls
{
// The text of a parameter's value, kept up to date for text widgets, tooltips and edit boxes.
//
// The text comes from the viewer's own formatter, "{text_value} {unit}" by default: the value as
// the description's own formatter prints it, a blank and the unit. Its number format, used only by
// the "{value}", "{min}", "{max}" and "{default}" tokens, is "%.0f" when the parameter is a
// boolean, integer or trigger at construction and "%.1f" otherwise. The text is formatted again,
// and text-changed fires only when it really changes, on every value change of the parameter, every
// change of its description and every change of the formatter's settings.
//
// The capture state and its events are those of the parameter, whoever holds it.
//
// The parameter is not owned and must outlive the viewer, or be replaced before it dies. The
// destructor detaches from the parameter and its description, so nothing reaches the viewer once
// it is gone. Editor thread only.
class CBaseParamTextViewer : public virtual IParamTextViewer, public virtual Core::IUpdate
{
public:
    explicit CBaseParamTextViewer(IConstCaptureParam& param);
    CBaseParamTextViewer(const CBaseParamTextViewer&) = delete;
    CBaseParamTextViewer& operator=(const CBaseParamTextViewer&) = delete;
    ~CBaseParamTextViewer() override;

    // Fired after the text changed.
    Core::IEventProvider& GetValueChangedEventProvider() override;
    // Never null.
    [[nodiscard]] const char* GetValue() const override;
    IConstCaptureParam& GetParam() override;
    Core::IEventProvider& GetCaptureEventProvider() override;
    Core::IEventProvider& GetReleaseEventProvider() override;
    // Whether the parameter is captured, by anyone.
    [[nodiscard]] bool IsCaptured() const override;
    // Formats the parameter's value now.
    void Update() override;
    // Follows another parameter, adopting its description (the number format stays as it is).
    virtual void SetParam(IConstCaptureParam& param);

    // The formatter, for the widgets to set up from skin attributes; its changes re-format the text.
    Objects::CParamDataToText& GetFormatter();

protected:
    // Stores the text and fires text-changed when it differs from the stored one.
    void UpdateText();

    Core::CCharString m_text;
    Core::CEventProvider m_textChanged;

private:
    void OnCaptureStarted();
    void OnCaptureReleased();
    void OnParamInfoChanged();
    void AddListeners();
    void RemoveListeners();

    Objects::CParamDataToText m_formatter;
    IConstCaptureParam* m_param;
    // The description event the listener is on, kept so that it comes off the very same event.
    Core::IEventProvider* m_infoEvent;
    Core::CEventProvider m_captureStarted;
    Core::CEventProvider m_captureReleased;
    Core::TCommand<Core::IUpdate> m_valueListener;
    Core::TCommand<CBaseParamTextViewer> m_captureListener;
    Core::TCommand<CBaseParamTextViewer> m_releaseListener;
    Core::TCommand<CBaseParamTextViewer> m_infoListener;
};

// The read-only text of text widgets and tooltips.
class CParamTextViewer : public CBaseParamTextViewer, public virtual Core::TIConnect<IConstCaptureParam>
{
public:
    explicit CParamTextViewer(IConstCaptureParam& param);
    ~CParamTextViewer() override;

    void Connect(IConstCaptureParam& param) override;
};

// The text of edit boxes. Typed text is read as a number, as far as it goes ("12.5 dB" is 12.5);
// a number is clamped to the description's range and set on the parameter, and the text then
// shows the parameter's value formatted again. Text that does not start with a number leaves the
// parameter as it is. Capture and release go straight to the parameter.
class CParamTextControl : public CBaseParamTextViewer,
                          public virtual IParamTextControl,
                          public virtual Core::TIConnect<ICaptureParam>
{
public:
    explicit CParamTextControl(ICaptureParam& param);
    ~CParamTextControl() override;

    void Connect(ICaptureParam& param) override;
    void Capture() override;
    // Text-changed fires with the typed text, then again once the formatted value replaces it
    // (unless the user typed exactly the formatted text). A null text is taken as "".
    void SetValue(const char* text) override;
    void Release() override;
    ICaptureParam& GetParam() override;

private:
    ICaptureParam* m_writableParam;
};
} // namespace Orvak::DataModel::Controls
