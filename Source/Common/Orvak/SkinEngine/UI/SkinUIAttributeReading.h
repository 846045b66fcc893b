#pragma once

#include "Orvak/Core/C2DSize.h"
#include "Orvak/Core/CCharString.h"
#include "Orvak/SkinEngine/UI/SkinUIPropertyExposure.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

namespace Orvak::Containers
{
class IConstNamedAttributes;
}
namespace Orvak::DataModel::GUIWidgets
{
class CGridGraphics;
}

// Readings shared by the skin UI's elements: opacities, sizes, grid styles, and exposed properties whose
// wrappers the caller builds.
namespace Orvak::SkinEngine
{
class CSkinUIElementsHandler;

// "width" and "height", read by the handler: -1 leaves the side to the layout. No drawer or view takes a
// negative side, so any other value below 0 counts as 0.
struct SElementSize
{
    Core::C2DSize size;
    bool autoWidth;
    bool autoHeight;
};
SElementSize ReadElementSize(CSkinUIElementsHandler& handler, const Containers::IConstNamedAttributes& attributes);

// A "pixel_range" of a knob, slider, text control or scratch pad: the travel over the whole range. The
// controls keep it as a float and divide by it, and the model writes it up to 2^31, so it takes any
// int: a number beyond either end counts as that end. `notGiven` when absent or without a number.
int ReadPixelRange(const Containers::IConstNamedAttributes& attributes, const char* name, int notGiven);

// Pen styles by name (1 "dash", 2 "dot", 3 "dash_dot", 4 "dash_dot_dot"); anything else, 0, draws solid
// lines.
int ReadPenStyle(const Containers::IConstNamedAttributes& attributes, const char* name);

// A grid's lines: colours, pens and subdivision counts. Each colour defaults to the text colour
// (0xBBGGRR), the subdivisions' to the lines'.
void ReadGridStyle(DataModel::GUIWidgets::CGridGraphics& grid, const Containers::IConstNamedAttributes& attributes,
                   uint32_t textColor);

// A fraction, or a percentage when a "%" stands anywhere in the text; a text that starts with no number
// counts as 1 (100 %). Kept within [0, 1], NaN giving 0 as the widgets take it.
inline float ReadOpacity(const char* text)
{
    const bool percent = std::strchr(text, '%') != nullptr;
    double value = 0.0;
    if (Core::CCharString::ParseDouble(text, value) <= 0)
        value = percent ? 100.0 : 1.0;
    if (percent)
        value *= 0.01;
    return value > 0.0 ? static_cast<float>(std::min(value, 1.0)) : 0.0f;
}

// Adds the wrapper that make() builds (owned by the model from then on) under the id and the record's
// suffix, described with the default, when the skin asks for that name; true when nobody asks or the
// model accepted it.
template <class Make>
bool ExposeProperty(ISkinModel& model, const ISkinModelExposure& exposure, const char* id,
                    const SExposedParam& record, float defaultValue, Make make)
{
    Core::CCharString name;
    const int mask = GetExposureMask(exposure, id, record.suffix, name);
    if (mask == 0)
        return true;
    auto* wrapper = make();
    wrapper->GetOwnedInfo().SetInfo(DescribeExposedParam(record, name.GetString(), defaultValue));
    return model.AddParam(name.GetString(), wrapper, mask, true);
}

// The zoomed drawing's pixels beyond the drawer, read only, under id + ".x_extra_pixels" and
// ".y_extra_pixels" when the skin asks for them, announced by changed; true when nobody asks or the model
// accepted both. format: as SExposedParam's.
template <class Drawer>
bool ExposeExtraPixels(ISkinModel& model, const ISkinModelExposure& exposure, const char* id, Drawer& drawer,
                       float (Drawer::*getX)() const, float (Drawer::*getY)() const, Core::IEventProvider& changed,
                       const char* format)
{
    bool result = true;
    const std::pair<const char*, float (Drawer::*)() const> axes[] = {{".x_extra_pixels", getX},
                                                                       {".y_extra_pixels", getY}};
    for (const auto& [suffix, get] : axes)
    {
        // 2 to the power 31: more extra pixels than any zoom gives.
        const SExposedParam record{suffix, nullptr, 1, 0.0f, 2147483648.0f, nullptr, format};
        result = ExposeProperty(model, exposure, id, record, (drawer.*get)(),
                                [&, get = get] {
                                    return new TConstModelPropertyWrapper<Drawer, float>(&drawer, get, &changed,
                                                                                         nullptr, nullptr);
                                }) &&
                 result;
    }
    return result;
}
} // namespace Orvak::SkinEngine
