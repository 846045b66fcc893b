#pragma once

#include "Orvak/Core/CCapture.h"
#include "Orvak/Core/CEventProvider.h"
#include "Orvak/Core/IUpdate.h"
#include "Orvak/Core/TCommand.h"
#include "Orvak/Core/TIConnect.h"
#include "Orvak/DataModel/Controls/CParamViewerConfig.h"
#include "Orvak/DataModel/Controls/IParamViewer.h"

namespace Orvak::DataModel::Controls
{
// The position of a parameter for meters, knobs, sliders, buttons and lists: the viewer is the
// parameter's viewer configuration and keeps the clamped position of the parameter's value up to
// date on every value change and every mapping change, firing position-changed only when it moves.
//
// The parameter is not owned and must outlive the viewer, or be replaced before it dies. The
// destructor detaches from the parameter, so nothing reaches the viewer once it is gone. Editor
// thread only.
class CBaseParamViewer : public CParamViewerConfig, public virtual IParamViewer, public virtual Core::IUpdate
{
public:
    explicit CBaseParamViewer(IConstCaptureParam& param);
    ~CBaseParamViewer() override;

    Core::IEventProvider& GetPositionChangedEventProvider() override;
    IConstCaptureParam& GetParam() override;
    [[nodiscard]] float GetPosition() const override;
    // Follows the parameter's capture events, and takes the parameter's state on each connection.
    Core::ICapture& GetParamCapture() override;
    // Recomputes the position.
    void Update() override;
    Core::IEventProvider& GetCaptureEventProvider() override;
    Core::IEventProvider& GetReleaseEventProvider() override;
    [[nodiscard]] bool IsCaptured() const override;

protected:
    virtual void UpdatePosition();
    // Follows another parameter and adopts its description.
    void SetParam(IConstCaptureParam& param);
    void RemoveParamListeners();

    Core::CEventProvider m_captureStarted;
    Core::CEventProvider m_captureReleased;
    bool m_captured;
    Core::CCapture m_paramCapture;

private:
    float m_position;
    IConstCaptureParam* m_param;
    Core::CEventProvider m_positionChanged;
    Core::TCommand<Core::IUpdate> m_valueListener;
    Core::TCommand<Core::CCapture> m_captureListener;
    Core::TCommand<Core::CCapture> m_releaseListener;
    Core::TCommand<CBaseParamViewer> m_configListener;
};

// The viewer of meters.
class CParamViewer : public CBaseParamViewer, public virtual Core::TIConnect<IConstCaptureParam>
{
public:
    explicit CParamViewer(IConstCaptureParam& param);
    ~CParamViewer() override;

    void Connect(IConstCaptureParam& param) override;
};

// The control of knobs, sliders, buttons, switches, pads and lists.
//
// Fine mode gives an integer parameter (n - 1)·ratio + 1 positions in place of n, as long as that
// stays within (natural count - 1)·ratio + 1: a count already zoomed beyond the natural one, or a
// boolean or trigger, refuses it and fine mode stays off. Other stepped parameters take any fine
// count; a continuous one keeps fine mode as a flag only. Turning fine mode off gives back the
// count it started from, without a config-changed event.
//
// The user's hold belongs to the control: re-connected while captured, the control releases the
// old parameter and captures the new one; destroyed while captured, it releases the parameter
// without firing its own events.
class CParamControl : public CBaseParamViewer,
                      public virtual IParamControl,
                      public virtual Core::TIConnect<ICaptureParam>
{
public:
    // Enabled, key step factor 5, fine ratio 10, fine mode off.
    explicit CParamControl(ICaptureParam& param);
    ~CParamControl() override;

    void SetEnabled(bool enabled) override;
    [[nodiscard]] bool IsEnabled() const override;
    Core::IEventProvider& GetEnabledChangedEventProvider() override;
    void Connect(ICaptureParam& param) override;
    void Capture() override;
    void SetPosition(float position) override;
    void ResetToDefault() override;
    void Release() override;
    ICaptureParam& GetParam() override;
    [[nodiscard]] float GetKeyStepFactor() const override;
    void SetFineMode(bool fineMode) override;
    [[nodiscard]] bool IsFineMode() const override;
    void SetFineRatio(int ratio) override;
    [[nodiscard]] int GetFineRatio() const override;
    void CaptureParamMirror() override;
    void CaptureParamMirrorAlt() override;

    // In fine mode, the fine count of the configuration's count.
    [[nodiscard]] int GetStepsCount() const override;

private:
    [[nodiscard]] bool HasFinePositions() const;
    void NotifyConfigChanged();

    bool m_enabled;
    Core::CEventProvider m_enabledChanged;
    ICaptureParam* m_writableParam;
    float m_keyStepFactor;
    int m_fineRatio;
    bool m_fineMode;
};
} // namespace Orvak::DataModel::Controls
