/*
 * Places a curve on an x and a y axis, so that a widget can ask how high it runs at a horizontal
 * position. The axis configurations, the events and the following of a curve come from
 * CAxesViewer; this class adds the curve pointer and the display flag. Connect alone sets the
 * pointer, and the constructor runs it, so the other methods use it unchecked.
 */
#include "Orvak/DataModel/Controls/CCurveViewer.h"

#include "Orvak/DataModel/Objects/AxisIndex.h"
#include "Orvak/Math/IFunction.h"

namespace Orvak::DataModel::Controls
{
CCurveViewer::CCurveViewer(IConstCaptureCurve& curve)
    : CAxesViewer({&curve.GetInfo().GetXInfo(), &curve.GetInfo().GetYInfo()}), m_curve(nullptr), m_displayFlag(false)
{
    Connect(curve);
}

CCurveViewer::~CCurveViewer() = default;

void CCurveViewer::SetDisplayFlag(bool flag)
{
    if (flag == m_displayFlag)
        return;
    m_displayFlag = flag;
    NotifyConfigChanged();
}

bool CCurveViewer::GetDisplayFlag() const
{
    return m_displayFlag;
}

const IParamViewerConfig& CCurveViewer::GetXConfig() const
{
    return Config(kAxisX);
}

IParamViewerConfig& CCurveViewer::GetXConfig()
{
    return Config(kAxisX);
}

const IParamViewerConfig& CCurveViewer::GetYConfig() const
{
    return Config(kAxisY);
}

IParamViewerConfig& CCurveViewer::GetYConfig()
{
    return Config(kAxisY);
}

IConstCaptureCurve& CCurveViewer::GetCurve()
{
    return *m_curve;
}

float CCurveViewer::GetYPosition(float xPosition, bool clamp) const
{
    // The curve takes and gives values, not positions, hence one conversion on each side; clamp
    // bears on the y result only.
    const float x = Config(kAxisX).PositionToValue(xPosition);
    return Config(kAxisY).ValueToPosition(m_curve->GetValue().Evaluate(x), clamp);
}

void CCurveViewer::ResetStepsCount()
{
    ResetAxesStepsCount();
}

Core::IEventProvider& CCurveViewer::GetChangedEventProvider()
{
    return m_changed;
}

Core::IEventProvider& CCurveViewer::GetConfigChangedEventProvider()
{
    return m_configChanged;
}

Core::IEventProvider& CCurveViewer::GetZoomChangedEventProvider()
{
    return m_zoomChanged;
}

void CCurveViewer::Connect(IConstCaptureCurve& curve)
{
    // Set before Follow, so that listeners fired by the connection already read the new curve.
    m_curve = &curve;
    Follow(curve, curve, {&curve.GetInfo().GetXInfo(), &curve.GetInfo().GetYInfo()});
}
} // namespace Orvak::DataModel::Controls
