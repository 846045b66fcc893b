#pragma once

#include "Orvak/Core/TIConnect.h"
#include "Orvak/DataModel/Controls/CAxesViewer.h"
#include "Orvak/DataModel/Controls/ISurfaceViewer.h"

namespace Orvak::DataModel::Controls
{
// The viewer of the surface colour map and the 3D surface: x, y and z configurations on the axis
// descriptions of the connected surface, which follow that surface whenever another one is
// connected.
//
// Changed fires on every value change of the surface and after every configuration change (then
// after config changed); zoom changed fires when an axis zooms. A connection fires config changed
// and changed once, when the three axes have been re-mapped.
//
// The surface is not owned and must outlive the viewer, or be replaced before it dies. The
// destructor detaches from the surface and its axes, so nothing reaches the viewer once it is gone.
// Editor thread only.
class CSurfaceViewer : public CAxesViewer,
                       public virtual ISurfaceViewer,
                       public virtual Core::TIConnect<IConstCaptureSurface>
{
public:
    explicit CSurfaceViewer(IConstCaptureSurface& surface);
    CSurfaceViewer(const CSurfaceViewer&) = delete;
    CSurfaceViewer& operator=(const CSurfaceViewer&) = delete;
    ~CSurfaceViewer() override;

    [[nodiscard]] const IParamViewerConfig& GetXConfig() const override;
    IParamViewerConfig& GetXConfig() override;
    [[nodiscard]] const IParamViewerConfig& GetYConfig() const override;
    IParamViewerConfig& GetYConfig() override;
    [[nodiscard]] const IParamViewerConfig& GetZConfig() const override;
    IParamViewerConfig& GetZConfig() override;
    [[nodiscard]] float GetZPosition(float xPosition, float yPosition, bool clamp) const override;
    void ResetStepsCount() override;
    Core::IEventProvider& GetChangedEventProvider() override;
    Core::IEventProvider& GetConfigChangedEventProvider() override;
    Core::IEventProvider& GetZoomChangedEventProvider() override;
    IConstCaptureSurface& GetSurface() override;

    void Connect(IConstCaptureSurface& surface) override;

protected:
    // Follows another surface: the three axes take its axis descriptions.
    virtual void SetSurface(IConstCaptureSurface& surface);

private:
    IConstCaptureSurface* m_surface;
};
} // namespace Orvak::DataModel::Controls
