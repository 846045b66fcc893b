#pragma once

#include "Orvak/Core/CEventProvider.h"
#include "Orvak/Core/TCommand.h"
#include "Orvak/Graphics/C2DGraphicsBase.h"
#include "Orvak/Graphics/CMultiFilmStripDrawer.h"

#include <cstdint>

namespace Orvak::DataModel::Controls
{
class IParamViewer;
}

namespace Orvak::DataModel::GUIWidgets
{
// A parameter shown as a film strip: one strip per widget state, the frame nearest the
// parameter's position drawn from the strip of the current state. The frames count also quantises
// the mapping unless told to keep its steps, so that every position outside fine mode has a frame.
class CFilmStripParamGraphics : public Graphics::C2DGraphicsBase
{
public:
    CFilmStripParamGraphics(const CFilmStripParamGraphics&) = delete;
    CFilmStripParamGraphics& operator=(const CFilmStripParamGraphics&) = delete;
    ~CFilmStripParamGraphics() override;

    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* clip) override;
    // Only the current frame's picture takes the mouse.
    [[nodiscard]] bool HitTest(const Core::C2DPoint& point) const override;
    [[nodiscard]] bool IsTransparent() const override;
    void SetSize(const Core::C2DSize& size) override;

    // Frames in each strip, at least 1; also the mapping's steps count unless kept. Shows the
    // frame of the position at once.
    void SetImagesCount(int count);
    [[nodiscard]] int GetImagesCount() const { return m_framesCount; }
    // Leaves the mapping's steps count alone in later SetImagesCount calls.
    void SetKeepSteps(bool keep) { m_keepSteps = keep; }
    // 0 for frames side by side, anything else for frames stacked.
    void SetImageOrientation(int orientation);
    void SetStateImage(int state, const Graphics::ISharedImage& image);
    void SetStateAlphaImage(int state, const Graphics::ISharedImage& image, const Graphics::ISharedBitmap* mask,
                            uint8_t threshold);
    // One frame of the largest strip.
    void UpdateSize();
    [[nodiscard]] int GetFrame() const { return m_drawer.GetFrame(); }

protected:
    // Viewer and state event must outlive the graphics. The derived constructor calls Refresh
    // once its state can be read.
    CFilmStripParamGraphics(Controls::IParamViewer& viewer, Core::IEventProvider& stateChanged, int stateCount);

    // The strip of the current state.
    [[nodiscard]] virtual int GetStripIndex() const = 0;
    void Refresh();

private:
    void RelayRedraw(const Core::C2DRectangle& area) { NotifyRedraw(area); }

    Controls::IParamViewer& m_viewer;
    Core::IEventProvider& m_stateChanged;
    int m_stateCount;
    Graphics::CMultiFilmStripDrawer m_drawer;
    int m_framesCount = 2;
    bool m_keepSteps = false;
    Core::TCommand<CFilmStripParamGraphics> m_refreshCommand{this, &CFilmStripParamGraphics::Refresh};
    Core::TArgCommand<CFilmStripParamGraphics, const Core::C2DRectangle&> m_redrawRelay{
        this, &CFilmStripParamGraphics::RelayRedraw};
};
} // namespace Orvak::DataModel::GUIWidgets
