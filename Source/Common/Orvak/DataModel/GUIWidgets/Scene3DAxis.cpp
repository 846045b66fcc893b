/*
 * Works out how many samples an axis gets and how far apart they lie, with `most` capping both.
 */
#include "Orvak/DataModel/GUIWidgets/Scene3DAxis.h"

#include "Orvak/DataModel/Controls/IParamViewerConfig.h"

#include <algorithm>

namespace Orvak::DataModel::GUIWidgets
{
S3DAxisSampling Sample3DAxis(const Controls::IParamViewerConfig& config, int continuous, int most)
{
    const int steps = config.GetStepsCount();
    const int count = std::min(steps == -1 ? continuous : steps, most);
    if (count <= 1)
        return {count, 0.0f};
    float step = 1.0f / static_cast<float>(count - 1);
    const float visible = config.GetVisibleStepsCount();
    // 11 steps with 5 of them visible keep a count of 11, but the step becomes 1 / (5 - 1) = 0.25.
    if (visible > 1.0f)
        step = 1.0f / (std::min(visible, static_cast<float>(most)) - 1.0f);
    return {count, step};
}
} // namespace Orvak::DataModel::GUIWidgets
