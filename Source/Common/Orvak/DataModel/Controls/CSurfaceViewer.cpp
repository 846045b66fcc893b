/*
 * Shows a two-variable function through three axis mappings, so that a widget works in positions
 * and not in values. The mappings and the events come from the CAxesViewer base; the surface
 * pointer is kept here. The constructor and Connect both go through SetSurface, which hands the
 * new surface and its three axis descriptions to Follow.
 */
#include "Orvak/DataModel/Controls/CSurfaceViewer.h"

#include "Orvak/DataModel/Objects/AxisIndex.h"
#include "Orvak/Math/IBinaryFunction.h"

namespace Orvak::DataModel::Controls
{
CSurfaceViewer::CSurfaceViewer(IConstCaptureSurface& surface)
    : CAxesViewer({&surface.GetInfo().GetXInfo(), &surface.GetInfo().GetYInfo(), &surface.GetInfo().GetZInfo()}),
      m_surface(nullptr)
{
    // During construction this virtual call runs this class's version, never an override in a
    // derived class.
    SetSurface(surface);
}

CSurfaceViewer::~CSurfaceViewer() = default;

const IParamViewerConfig& CSurfaceViewer::GetXConfig() const
{
    return Config(kAxisX);
}

IParamViewerConfig& CSurfaceViewer::GetXConfig()
{
    return Config(kAxisX);
}

const IParamViewerConfig& CSurfaceViewer::GetYConfig() const
{
    return Config(kAxisY);
}

IParamViewerConfig& CSurfaceViewer::GetYConfig()
{
    return Config(kAxisY);
}

const IParamViewerConfig& CSurfaceViewer::GetZConfig() const
{
    return Config(kAxisZ);
}

IParamViewerConfig& CSurfaceViewer::GetZConfig()
{
    return Config(kAxisZ);
}

// Maps x and y back to values, evaluates the surface there and maps the result forward on z. On a
// linear, unzoomed x axis from 0 to 10, position 0.5 evaluates at x = 5. The clamp applies to the
// z position only.
float CSurfaceViewer::GetZPosition(float xPosition, float yPosition, bool clamp) const
{
    const float x = Config(kAxisX).PositionToValue(xPosition);
    const float y = Config(kAxisY).PositionToValue(yPosition);
    return Config(kAxisZ).ValueToPosition(m_surface->GetValue().Evaluate(x, y), clamp);
}

void CSurfaceViewer::ResetStepsCount()
{
    ResetAxesStepsCount();
}

Core::IEventProvider& CSurfaceViewer::GetChangedEventProvider()
{
    return m_changed;
}

Core::IEventProvider& CSurfaceViewer::GetConfigChangedEventProvider()
{
    return m_configChanged;
}

Core::IEventProvider& CSurfaceViewer::GetZoomChangedEventProvider()
{
    return m_zoomChanged;
}

IConstCaptureSurface& CSurfaceViewer::GetSurface()
{
    return *m_surface;
}

void CSurfaceViewer::Connect(IConstCaptureSurface& surface)
{
    SetSurface(surface);
}

void CSurfaceViewer::SetSurface(IConstCaptureSurface& surface)
{
    // Set before Follow, so that a listener reached by its events reads the new surface in
    // GetZPosition.
    m_surface = &surface;
    Follow(surface, surface,
           {&surface.GetInfo().GetXInfo(), &surface.GetInfo().GetYInfo(), &surface.GetInfo().GetZInfo()});
}
} // namespace Orvak::DataModel::Controls
