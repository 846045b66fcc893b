#pragma once

#include "Orvak/Core/CEventProvider.h"
#include "Orvak/Core/TCommand.h"
#include "Orvak/Graphics/C2DGraphicsBase.h"
#include "Orvak/Graphics/CRGBColor.h"

#include <vector>

namespace Orvak::DataModel::Controls
{
class ICurveViewer;
}

namespace Orvak::DataModel::GUIWidgets
{
// Draws a curve of the model as a line or as bars, through the axis mappings of its viewer: the
// viewer gives the y position of each sampled x position, the drawer turns positions into pixels.
// Positions grow upwards (position 1 is the top row); in the vertical orientation the curve's x axis
// runs down the height and its values grow to the right.
//
// A continuous x axis is sampled at the sample rate (samples per pixel); a discrete one once per
// visible position. Samples whose value has no position (NaN, infinite) break the line there.
// Values beyond the y range are not clamped: the surface clips them.
//
// The viewer is not owned and must outlive the drawer. Editor thread only.
class CCurveGraphics : public Graphics::C2DGraphicsBase
{
public:
    explicit CCurveGraphics(Controls::ICurveViewer& viewer);
    CCurveGraphics(const CCurveGraphics&) = delete;
    CCurveGraphics& operator=(const CCurveGraphics&) = delete;
    ~CCurveGraphics() override;

    // Draws the whole drawer whatever the clip.
    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* clip) override;
    // A band of two rows above the curve and one below it, or the bar, always in the horizontal
    // geometry; false on a drawer without two pixels each way.
    [[nodiscard]] bool HitTest(const Core::C2DPoint& point) const override;
    [[nodiscard]] bool IsTransparent() const override;

    // Each asks for a redraw of the whole drawer only when the value changes.
    void SetColor(const Graphics::CRGBColor& color);
    // Stored only: lines are drawn solid.
    void SetPenStyle(int penStyle);
    // Non-zero: bars from the y default's position.
    void SetBarGraph(int barGraph);
    // On: fractional coordinates, which bitmap surfaces blend by coverage.
    void SetAntiAlias(bool antiAlias);
    // Samples per pixel of a continuous x axis; a negative rate counts as 0, which draws nothing.
    void SetSampleRate(float sampleRate);

    [[nodiscard]] bool IsAntiAlias() const { return m_antiAlias; }
    // The pixels the zoomed curve needs beyond the drawer: (zoom - 1) times the size.
    [[nodiscard]] float GetMaxXExtraPixels() const;
    [[nodiscard]] float GetMaxYExtraPixels() const;
    // Fired when either zoom or the size changes.
    Core::IEventProvider& GetExtraPixelsEventProvider() { return m_extraPixelsChanged; }

private:
    // What one drawing shows: the frame, the sampling and the y position of every sample in the
    // order drawn. Draw draws from these alone (with the setters' state), so that equal samples
    // draw equal pixels.
    struct SSamples
    {
        int width = 0;
        int height = 0;
        bool vertical = false;
        bool bars = false;
        bool antiAlias = false;
        int count = 0;
        float step = 0.0f;
        float origin = 0.0f;
        std::vector<float> values;

        // All but the values; floats compared bit for bit.
        [[nodiscard]] bool IsSameFrameAs(const SSamples& other) const;
    };

    // The frame and sampling, without the samples; false when there is nothing to draw.
    bool SampleFrame(SSamples& samples) const;
    // Hands each sample's y position to `take`, in the order drawn, until it answers false.
    template <class Take>
    void SampleValues(const SSamples& frameOnly, Take&& take) const;
    // Reads the viewer; false when there is nothing to draw.
    bool Sample(SSamples& samples) const;
    // Whether the curve now differs from the last drawing, read only as far as the first difference.
    [[nodiscard]] bool DiffersFromDrawn() const;
    void OnExtraPixelsChanged();
    // A change that leaves every sample where the last drawing put it asks for no redraw: the
    // curves of the analyser are handed over again at every tick of their timer, changed or not.
    void OnCurveChanged();

    Controls::ICurveViewer& m_viewer;
    Graphics::CRGBColor m_color;
    int m_penStyle = 0;
    int m_barGraph = 0;
    Core::CEventProvider m_extraPixelsChanged;
    float m_sampleRate = 1.0f;
    bool m_antiAlias = false;
    // The samples of the last drawing, and room for the frame of a change to be compared with it.
    SSamples m_drawn;
    mutable SSamples m_changed;
    bool m_hasDrawn = false;
    Core::TCommand<CCurveGraphics> m_extraPixelsListener{this, &CCurveGraphics::OnExtraPixelsChanged};
    Core::TCommand<CCurveGraphics> m_curveListener{this, &CCurveGraphics::OnCurveChanged};
};
} // namespace Orvak::DataModel::GUIWidgets
