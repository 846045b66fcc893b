#pragma once

#include "Orvak/Core/ICapture.h"
#include "Orvak/DataModel/Controls/IParamViewerConfig.h"
#include "Orvak/DataModel/Objects/IConstSurfaceInfo.h"
#include "Orvak/DataModel/TICaptureObject.h"

namespace Orvak::Math
{
class IBinaryFunction;
}

namespace Orvak::DataModel::Controls
{
using IConstCaptureSurface = TIConstCaptureObject<const Math::IBinaryFunction&, Objects::IConstSurfaceInfo>;

// A surface seen through one viewer configuration per axis (x, y and the value z), for the colour
// map and the 3D surface. The events are those of the curve viewer.
class ISurfaceViewer : public virtual Core::IConstCapture
{
public:
    ~ISurfaceViewer() override = default;
    [[nodiscard]] virtual const IParamViewerConfig& GetXConfig() const = 0;
    virtual IParamViewerConfig& GetXConfig() = 0;
    [[nodiscard]] virtual const IParamViewerConfig& GetYConfig() const = 0;
    virtual IParamViewerConfig& GetYConfig() = 0;
    [[nodiscard]] virtual const IParamViewerConfig& GetZConfig() const = 0;
    virtual IParamViewerConfig& GetZConfig() = 0;
    // The z position of the surface at an (x, y) position, all through their axis mappings.
    [[nodiscard]] virtual float GetZPosition(float xPosition, float yPosition, bool clamp) const = 0;
    // The three axes back to their natural counts, x first.
    virtual void ResetStepsCount() = 0;
    virtual Core::IEventProvider& GetChangedEventProvider() = 0;
    virtual Core::IEventProvider& GetConfigChangedEventProvider() = 0;
    virtual Core::IEventProvider& GetZoomChangedEventProvider() = 0;
    virtual IConstCaptureSurface& GetSurface() = 0;
};
} // namespace Orvak::DataModel::Controls
