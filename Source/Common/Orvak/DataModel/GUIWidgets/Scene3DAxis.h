#pragma once

namespace Orvak::DataModel::Controls
{
class IParamViewerConfig;
}

namespace Orvak::DataModel::GUIWidgets
{
// How a 3D scene object samples one axis mapping: the count of samples over the range, and the
// spacing of the positions, which follows the visible positions of a zoomed axis.
struct S3DAxisSampling
{
    int count;
    float step;
};

// `continuous` samples for a continuous mapping, else its steps; no count and no spacing beyond
// `most`. A count below 2 draws nothing.
[[nodiscard]] S3DAxisSampling Sample3DAxis(const Controls::IParamViewerConfig& config, int continuous, int most);
} // namespace Orvak::DataModel::GUIWidgets
