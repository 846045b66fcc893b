#pragma once

#include "Orvak/Core/ICapture.h"
#include "Orvak/Core/IEnable.h"
#include "Orvak/DataModel/Controls/IParamViewerConfig.h"
#include "Orvak/DataModel/TICaptureObject.h"

namespace Orvak::DataModel::Controls
{
using IConstCaptureParam = TIConstCaptureObject<float, Objects::IConstParamInfo>;
using ICaptureParam = TICaptureObject<float, Objects::IConstParamInfo>;

// A parameter seen as a normalised position from 0 to 1 through its own viewer configuration. Its
// capture state is the viewer's own: whether the user holds this very widget.
class IParamViewer : public virtual Core::IConstCapture, public virtual IParamViewerConfig
{
public:
    ~IParamViewer() override = default;
    virtual IConstCaptureParam& GetParam() = 0;
    // The clamped position of the parameter's value, as of its last change or mapping change.
    [[nodiscard]] virtual float GetPosition() const = 0;
    // Mirrors whether the parameter is captured, whoever holds it.
    virtual Core::ICapture& GetParamCapture() = 0;
    // Fired after the position changed.
    virtual Core::IEventProvider& GetPositionChangedEventProvider() = 0;
};

// A parameter viewer that also moves its parameter: a user gesture captures it, sets positions and
// releases it. A disabled control ignores positions and resets and still captures and releases.
class IParamControl : public virtual IParamViewer, public virtual Core::ICapture, public virtual Core::IEnable
{
public:
    ~IParamControl() override = default;
    // Starts the user's hold; nothing when already held.
    void Capture() override = 0;
    // Ends the user's hold; nothing when not held.
    void Release() override = 0;
    // Clamped to [0, 1]; the shown position follows through the parameter's change event.
    virtual void SetPosition(float position) = 0;
    // The description's default value.
    virtual void ResetToDefault() = 0;
    // Marks the parameter capture mirror captured.
    virtual void CaptureParamMirror() = 0;
    virtual void CaptureParamMirrorAlt() = 0;
    // Fine mode multiplies the number of positions by the fine ratio where the parameter allows;
    // on a continuous parameter it is only a flag for the widgets to scale their steps.
    virtual void SetFineMode(bool fineMode) = 0;
    [[nodiscard]] virtual bool IsFineMode() const = 0;
    // At least 1.
    virtual void SetFineRatio(int ratio) = 0;
    [[nodiscard]] virtual int GetFineRatio() const = 0;
    ICaptureParam& GetParam() override = 0;
    // The number of steps one key press moves.
    [[nodiscard]] virtual float GetKeyStepFactor() const = 0;
};
} // namespace Orvak::DataModel::Controls
