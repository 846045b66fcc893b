// The elements handler's common widget attributes: cursor, visibility, focus, enabling, opacity and
// drawing buffer, the properties every widget exposes, and the opening of light-widget elements.

#include "Orvak/Containers/CNamedAttributes.h"
#include "Orvak/Core/CCharString.h"
#include "Orvak/CoreUtilities/CMemMessageLog.h"
#include "Orvak/GUI/CLightWidgetLayoutCell.h"
#include "Orvak/GUI/ICursor.h"
#include "Orvak/GUI/ILightWidget.h"
#include "Orvak/GUI/IWidget.h"
#include "Orvak/GUI/LightWidgets/CLightWidgetAdapter.h"
#include "Orvak/GUI/Mac/CCursor.h"
#include "Orvak/SkinEngine/Parser/SkinFileAttributes.h"
#include "Orvak/SkinEngine/UI/CGUISkinData.h"
#include "Orvak/SkinEngine/UI/CSkinUIElementsHandler.h"
#include "Orvak/SkinEngine/UI/SkinUIAttributeReading.h"
#include "Orvak/SkinEngine/UI/SkinUIPropertyInstances.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace Orvak::SkinEngine
{
namespace
{
using Containers::CNamedAttributes;
using Containers::IConstNamedAttributes;

// Which of the two constants a reader compares with settles what a missing or unknown value means:
// a test against kFalse leaves the feature on unless the skin says "false", a test against kTrue
// leaves it off unless the skin says "true".
constexpr const char* kFalse = "false";
constexpr const char* kTrue = "true";

// The native layer reads a widget's focus through a non-const call; the model reads it through this.
struct SFocusAccess
{
    // Not owned; the object has to outlive the wrapper that reads it through here.
    GUI::IObject* object;
    [[nodiscard]] bool HasFocus() const { return object->HasFocus(); }
    void SetFocus(bool focus) { object->SetFocus(focus); }
};

// Holds the access ahead of the wrapper that points at it.
struct SFocusAccessHolder
{
    SFocusAccess access;
};
} // namespace
} // namespace Orvak::SkinEngine

namespace Orvak::DataModel
{
// The block leaves SkinEngine because an explicit instantiation belongs in the namespace of its
// template. SFocusAccess must be declared before it, which is why the unnamed namespace is split
// in two.
ORVAK_SKIN_UI_PROPERTY_WRAPPERS(GUI::IObject, float)
ORVAK_SKIN_UI_PROPERTY_WRAPPERS(SkinEngine::SFocusAccess, bool)
template class TConstCaptureValueWrapper<GUI::IWidgetBase, Objects::IConstParamInfo, Objects::CParamInfo, bool,
                                         Core::CEventProvider>;
} // namespace Orvak::DataModel

namespace Orvak::SkinEngine
{
namespace
{
// Bases are constructed in the order they are listed, so the holder must stay first: the wrapper's
// constructor receives the address of access. Swapping the two would hand it the address of a
// member not yet built.
class CFocusWrapper : private SFocusAccessHolder, public TModelPropertyWrapper<SFocusAccess, bool>
{
public:
    // Focus is read and set through access, but the change event comes from the widget itself, so
    // focus moved by the user is reported as well as focus set by the model.
    explicit CFocusWrapper(GUI::IObject& object)
        : SFocusAccessHolder{{&object}},
          TModelPropertyWrapper<SFocusAccess, bool>(&access, &SFocusAccess::HasFocus, &SFocusAccess::SetFocus,
                                                    nullptr, nullptr, &object.GetFocusChangedEventProvider(),
                                                    nullptr, nullptr)
    {
    }
};

// The system cursors by name, at the index of their kind.
constexpr const char* kSystemCursorNames[] = {
    "normal", "hand", "cross", "wait", "up", "size", "size_h",
    "size_v", "size_up_left", "size_up_right", "no", "working", "Ibeam", "open_hand",
};

// Gives the name's place in the table, which goes straight to CreateSystemCursor: "hand" gives 1,
// "Ibeam" gives 12. Inserting or reordering names would therefore change the cursors shown. The
// match is exact, so "ibeam" gives -1; name must not be null.
int SystemCursorKind(const char* name)
{
    for (int kind = 0; kind < static_cast<int>(std::size(kSystemCursorNames)); ++kind)
        if (std::strcmp(kSystemCursorNames[kind], name) == 0)
            return kind;
    return -1;
}

// ".mouse_over", ".focus" and ".opacity" of the widget, in this order; the first refusal stops.
bool ExposeWidgetProperties(ISkinModel& model, const ISkinModelExposure& exposure, GUI::IWidgetBase& widget,
                            const IConstNamedAttributes& attributes)
{
    // Null when the element has no "id"; it is passed on unchanged.
    const char* id = attributes.GetValue("id");
    const SExposedParam mouseOver{".mouse_over", nullptr, 0, 0.0f, 1.0f, nullptr, nullptr};
    const SExposedParam focus{".focus", nullptr, 0, 0.0f, 1.0f, nullptr, nullptr};
    const SExposedParam opacity{".opacity", nullptr, 2, 0.0f, 1.0f, nullptr, nullptr};
    // Each wrapper is created inside a lambda, so nothing is allocated for a property unless
    // ExposeProperty asks for it. The mouse-over wrapper is the read-only one, while focus and
    // opacity also carry a setter.
    return ExposeProperty(model, exposure, id, mouseOver, 0.0f,
                          [&] {
                              return new TConstModelPropertyWrapper<GUI::IWidgetBase, bool>(
                                  &widget, &GUI::IWidgetBase::IsMouseOver,
                                  &widget.GetMouseOverChangedEventProvider(), nullptr, nullptr);
                          }) &&
           ExposeProperty(model, exposure, id, focus, 0.0f, [&] { return new CFocusWrapper(widget); }) &&
           ExposeProperty(model, exposure, id, opacity, widget.GetOpacity(), [&] {
               return new TModelPropertyWrapper<GUI::IObject, float>(&widget, &GUI::IObject::GetOpacity,
                                                                     &GUI::IObject::SetOpacity, nullptr, nullptr,
                                                                     &widget.GetOpacityChangedEventProvider(),
                                                                     nullptr, nullptr);
           });
}
} // namespace

// Takes the attribute either as the name of a system cursor or as the path of a cursor file. The
// caller owns the cursor returned. Null means both "no attribute" and "not usable"; only the
// second leaves a warning in the log.
GUI::ICursor* CSkinUIElementsHandler::ReadCursorAttribute(const Attributes& attributes)
{
    const std::unique_ptr<char[]> path(
        m_parser->GetFilePathAttribute(attributes, SkinFileAttributes::kCursor, nullptr, nullptr));
    if (path == nullptr)
        return nullptr;
    const char* name = SkinFileAttributes::FindSystemCursorName(path.get());
    // Starts with the opening quote and is finished by the branch that fails: an unknown name
    // "foo" ends as "'foo': unknown system cursor. Using default cursor instead."
    Core::CCharString message("'");
    if (name != nullptr)
    {
        const int kind = SystemCursorKind(name);
        if (kind >= 0)
            return GUI::CreateSystemCursor(kind);
        message.Append(name, true);
        message.Append("': unknown system cursor. Using default cursor instead.", true);
    }
    else
    {
        if (GUI::ICursor* cursor = GUI::CreateCursorFromFile(path.get()))
            return cursor;
        message.Append(path.get(), true);
        message.Append("': could not load cursor. Using default cursor instead.", true);
    }
    // A bad cursor is only a warning: the caller sees null, leaves the widget's cursor alone and
    // goes on loading.
    if (m_log != nullptr)
        m_log->Log(Core::IMessageLog::kWarning, message.GetString(), 0);
    return nullptr;
}

namespace
{
// What both readers do before their own steps: cursor, visibility and auto focus.
void ReadPresentationAttributes(CSkinUIElementsHandler& handler, GUI::IWidgetBase& widget,
                                       const IConstNamedAttributes& attributes)
{
    // The cursor is deleted when this statement ends, so SetCursor must not rely on the pointer
    // afterwards.
    if (const std::unique_ptr<GUI::ICursor> cursor{handler.ReadCursorAttribute(attributes)})
        widget.SetCursor(cursor.get());
    // Without the attribute the widget keeps the visibility it has; any value other than "false"
    // shows it. Auto focus below follows the same rule.
    if (attributes.GetValue("visible") != nullptr)
        widget.SetVisible(!CNamedAttributes::ValueEquals(attributes, "visible", kFalse));
    if (attributes.GetValue("auto_focus") != nullptr)
        widget.SetAutoFocus(!CNamedAttributes::ValueEquals(attributes, "auto_focus", kFalse));
}

// Enabling (its exposure's outcome ignored) and opacity.
void ReadStateAttributes(CSkinUIElementsHandler& handler, GUI::IWidgetBase& widget,
                                const IConstNamedAttributes& attributes)
{
    handler.GetModelFactory().ReadEnabledAttribute(widget, attributes, nullptr);
    // An absent or empty value leaves the opacity as it is and never reaches ReadOpacity.
    const char* opacity = attributes.GetValue("opacity");
    if (opacity != nullptr && *opacity != '\0')
        widget.SetOpacity(ReadOpacity(opacity));
}
} // namespace

// The result tells only whether the properties were exposed; an unusable cursor does not make it
// false.
bool CSkinUIElementsHandler::ReadLightWidgetAttributes(GUI::ILightWidget& widget, const Attributes& attributes)
{
    ReadPresentationAttributes(*this, widget, attributes);
    ReadStateAttributes(*this, widget, attributes);
    // "buffered" decides whenever it is there.
    if (attributes.GetValue("buffered") != nullptr)
    {
        // With buffered="false" and anti_flicker="true" the widget is not cached by this method,
        // since "anti_flicker" is looked at only when "buffered" is absent. Caching is switched on
        // here but never off.
        if (CNamedAttributes::ValueEquals(attributes, "buffered", kTrue))
            widget.SetCached(true);
    }
    else if (CNamedAttributes::ValueEquals(attributes, "anti_flicker", kTrue))
        widget.SetCached(true);
    // Exposure comes last because it passes the widget's current opacity as the starting value,
    // and ReadStateAttributes has just set that from the skin.
    return ExposeWidgetProperties(m_skinData.GetModel(), m_modelFactory.GetExposure(), widget, attributes);
}

bool CSkinUIElementsHandler::ReadWidgetAttributes(GUI::IWidget& widget, const Attributes& attributes)
{
    ReadPresentationAttributes(*this, widget, attributes);
    // The mode for a missing "offscreen_type" and for any value other than "card" and "none".
    int offscreenMode = 2;
    if (CNamedAttributes::ValueEquals(attributes, "offscreen_type", "card"))
        offscreenMode = 1;
    else if (CNamedAttributes::ValueEquals(attributes, "offscreen_type", "none"))
        offscreenMode = 0;
    // Either attribute, when present with anything but "true", overrides "offscreen_type": "card"
    // with buffered="false" ends at 0. A "true" raises nothing, so "none" stays 0. Unlike for a
    // light widget, "buffered" does not silence "anti_flicker" here.
    for (const char* name : {"anti_flicker", "buffered"})
        if (attributes.GetValue(name) != nullptr && !CNamedAttributes::ValueEquals(attributes, name, kTrue))
            offscreenMode = 0;
    widget.SetOffscreenMode(offscreenMode);
    if (m_skinData.GetRefreshPriority() > 1)
        widget.SetDeferredRedraw(true);
    ReadStateAttributes(*this, widget, attributes);
    return ExposeWidgetProperties(m_skinData.GetModel(), m_modelFactory.GetExposure(), widget, attributes);
}

// Opens the widget as a child of the current light parent where it can, otherwise inside a native
// adapter. Apart from a null widget, a failure does not stop the steps: the widget is still opened
// and counted, and only the result reports it.
bool CSkinUIElementsHandler::OpenLightWidget(GUI::CLightWidget* widget, const Attributes& attributes,
                                             bool defaultMouseSensitive, const Core::C2DSize& size, bool autoWidth,
                                             bool autoHeight, bool applyFixedSize)
{
    if (widget == nullptr)
        return false;
    // Sizes from the skin may be negative; no cell or view takes one.
    const Core::C2DSize placedSize(std::max(size.width, 0), std::max(size.height, 0));
    GUI::ILightWidget* lightParent = CurrentLightParent();
    bool result = false;
    if (lightParent != nullptr && m_baseState.lightMode &&
        !CNamedAttributes::ValueEquals(attributes, "system_widget", kTrue))
    {
        // Both outcomes are kept in variables rather than chained with &&, so a refused property
        // does not leave the widget without its layout cell.
        const bool read = ReadLightWidgetAttributes(*widget, attributes);
        const bool placed =
            CreateWidgetLayoutCell(widget, attributes, placedSize, autoWidth, autoHeight, applyFixedSize) != nullptr;
        PlaceLightChild(*lightParent, *widget);
        m_skinData.AddLightWidget(widget);
        PushOpenLightWidget(*widget);
        result = read && placed;
    }
    else
    {
        // On this route the common attributes go to the adapter, so the cursor, visibility,
        // opacity and exposed properties belong to the native side, and the skin data receives the
        // adapter instead of the light widget.
        auto* adapter = new GUI::CLightWidgetAdapter(widget, 1);
        adapter->SetSize(placedSize);
        m_skinData.AddWidget(adapter);
        const bool read = ReadWidgetAttributes(*adapter, attributes);
        const bool placed = PlaceAdapterWidget(*adapter, attributes, placedSize, autoWidth, autoHeight, applyFixedSize);
        result = read && placed;
    }
    // An unknown value keeps the default: "yes" stays insensitive where the default is false, and
    // "no" stays sensitive where it is true. It is set on the light widget itself, even inside an
    // adapter.
    widget->SetMouseSensitive(defaultMouseSensitive
                                  ? !CNamedAttributes::ValueEquals(attributes, "mouse_sensitive", kFalse)
                                  : CNamedAttributes::ValueEquals(attributes, "mouse_sensitive", kTrue));
    CountWidget();
    return result;
}
} // namespace Orvak::SkinEngine
