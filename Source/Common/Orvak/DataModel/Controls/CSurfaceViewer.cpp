#include "Orvak/DataModel/Controls/CSurfaceViewer.h"

#include "Orvak/Math/IBinaryFunction.h"

namespace Orvak::DataModel::Controls
{
namespace
{
constexpr int kX = 0;
constexpr int kY = 1;
constexpr int kZ = 2;
} // namespace

CSurfaceViewer::CSurfaceViewer(IConstCaptureSurface& surface)
    : CAxesViewer({&surface.GetInfo().GetXInfo(), &surface.GetInfo().GetYInfo(), &surface.GetInfo().GetZInfo()}),
      m_surface(nullptr)
{
    SetSurface(surface);
}

CSurfaceViewer::~CSurfaceViewer() = default;

const IParamViewerConfig& CSurfaceViewer::GetXConfig() const
{
    return Config(kX);
}

IParamViewerConfig& CSurfaceViewer::GetXConfig()
{
    return Config(kX);
}

const IParamViewerConfig& CSurfaceViewer::GetYConfig() const
{
    return Config(kY);
}

IParamViewerConfig& CSurfaceViewer::GetYConfig()
{
    return Config(kY);
}

const IParamViewerConfig& CSurfaceViewer::GetZConfig() const
{
    return Config(kZ);
}

IParamViewerConfig& CSurfaceViewer::GetZConfig()
{
    return Config(kZ);
}

float CSurfaceViewer::GetZPosition(float xPosition, float yPosition, bool clamp) const
{
    const float x = Config(kX).PositionToValue(xPosition);
    const float y = Config(kY).PositionToValue(yPosition);
    return Config(kZ).ValueToPosition(m_surface->GetValue().Evaluate(x, y), clamp);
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
    m_surface = &surface;
    Follow(surface, surface,
           {&surface.GetInfo().GetXInfo(), &surface.GetInfo().GetYInfo(), &surface.GetInfo().GetZInfo()});
}
} // namespace Orvak::DataModel::Controls
