/*
 * Builds the name, the mask and the description that the exposure templates need before they add a
 * parameter to the model. A caller first asks GetExposureMask, stops when it answers 0, and
 * otherwise creates its wrapper and fills it from DescribeExposedParam. The wrapper classes for
 * layout and widget cells are instantiated here too.
 */
#include "Orvak/SkinEngine/UI/SkinUIPropertyExposure.h"

#include "Orvak/DataModel/Objects/CEnumToText.h"
#include "Orvak/DataModel/Objects/CParamValueToText.h"
#include "Orvak/GUI/CLightWidgetLayoutCell.h"
#include "Orvak/GUI/CWidgetLayoutCell.h"
#include "Orvak/Layout/CGroupLayoutCell.h"
#include "Orvak/Layout/IGroupLayoutCell.h"
#include "Orvak/Layout/ILayoutOptions.h"
#include "Orvak/SkinEngine/UI/SkinUIPropertyInstances.h"

namespace Orvak::DataModel
{
// The macro writes unqualified template names, so these lines have to stand inside
// Orvak::DataModel. A property with another pair of target and value type needs a line of its own.
ORVAK_SKIN_UI_PROPERTY_WRAPPERS(Layout::ILayoutCell, bool)
ORVAK_SKIN_UI_PROPERTY_WRAPPERS(Layout::IGroupLayoutCell, int)
ORVAK_SKIN_UI_PROPERTY_WRAPPERS(Layout::CGroupLayoutCell, int)
ORVAK_SKIN_UI_PROPERTY_WRAPPERS(Layout::ILayoutOptions, int)
ORVAK_SKIN_UI_PROPERTY_WRAPPERS(Layout::ILayoutOptions, float)
ORVAK_SKIN_UI_PROPERTY_WRAPPERS(GUI::CWidgetLayoutCell, bool)
ORVAK_SKIN_UI_PROPERTY_WRAPPERS(GUI::CLightWidgetLayoutCell, bool)
} // namespace Orvak::DataModel

namespace Orvak::SkinEngine
{
int GetExposureMask(const ISkinModelExposure& exposure, const char* id, const char* suffix, Core::CCharString& name)
{
    // An element without an id cannot be named by a skin; the answer is 0 and the caller's name is
    // left untouched.
    if (id == nullptr || *id == '\0')
        return 0;
    name = Core::CCharString(id);
    name.Append(suffix, true);
    return exposure.GetMask(name.GetString());
}

DataModel::Objects::CParamInfo DescribeExposedParam(const SExposedParam& record, const char* name, float value)
{
    // In this order: the type comes last, so a flag without texts of its own keeps the continuous "%.2f".
    DataModel::Objects::CParamInfo description;
    description.SetName(record.label != nullptr ? record.label : name);
    description.SetMin(record.min);
    description.SetMax(record.max);
    // Enumeration texts win over a number format when a record carries both; with neither, no
    // converter is set here.
    if (record.enumTexts != nullptr)
        description.SetValueToText(new DataModel::Objects::CEnumToText(record.enumTexts, 0), 1);
    else if (record.format != nullptr)
        description.SetValueToText(new DataModel::Objects::CParamValueToText(record.format, false, "{value}"), 1);
    description.SetDefault(value);
    description.SetType(record.type);
    return description;
}
} // namespace Orvak::SkinEngine
