#pragma once

#include "Orvak/Core/TCommand.h"
#include "Orvak/DataModel/Controls/CParamViewerConfig.h"
#include "Orvak/GUI/OpenGL/C3DObjectBase.h"
#include "Orvak/Graphics/CRGBColor.h"

namespace Orvak::DataModel::GUIWidgets
{
// A reference grid of a 3D scene: in each of the three planes through the axes' default positions,
// one line a step of each axis across the axis ranges, one of them through the default position.
// Drawn in one colour with the object's opacity as alpha, with the scene's OpenGL context current.
class C3DGrid : public GUI::OpenGL::C3DObjectBase
{
public:
    // Lines a direction at most, whatever the mappings' step counts.
    static constexpr int kMaxAxisLines = 1024;

    // The descriptions must outlive the object.
    C3DGrid(Objects::IConstParamInfo& x, Objects::IConstParamInfo& y, Objects::IConstParamInfo& z);
    ~C3DGrid() override;

    [[nodiscard]] Controls::CParamViewerConfig& GetXConfig() { return m_x; }
    [[nodiscard]] Controls::CParamViewerConfig& GetYConfig() { return m_y; }
    [[nodiscard]] Controls::CParamViewerConfig& GetZConfig() { return m_z; }

    void DrawContent() override;

private:
    Controls::CParamViewerConfig m_x;
    Controls::CParamViewerConfig m_y;
    Controls::CParamViewerConfig m_z;
    Graphics::CRGBColor m_color{225, 225, 225};
    Core::TCommand<C3DGrid> m_changeListener{this, &C3DGrid::NotifyChanged};
};
} // namespace Orvak::DataModel::GUIWidgets
