// The elements handler's 3D view: the OpenGL viewer with its home viewpoint, published to the skin's
// model, and the colour surfaces, space curves and grids that fill its scene, nested in one another
// when a child should move with its parent.

#include "Orvak/Containers/CNamedAttributes.h"
#include "Orvak/CoreUtilities/CMemMessageLog.h"
#include "Orvak/DataModel/GUIWidgets/C3DColorSurface.h"
#include "Orvak/DataModel/GUIWidgets/C3DGrid.h"
#include "Orvak/DataModel/GUIWidgets/C3DXYZCurves.h"
#include "Orvak/DataModel/Objects/CEnumToText.h"
#include "Orvak/DataModel/Objects/CStringInfo.h"
#include "Orvak/GUI/IChildCreate.h"
#include "Orvak/GUI/OpenGL/CGUI3DObjectViewer.h"
#include "Orvak/SkinEngine/UI/CGUISkinData.h"
#include "Orvak/SkinEngine/UI/CSkinUIElementsHandler.h"
#include "Orvak/SkinEngine/UI/SkinUIAttributeReading.h"
#include "Orvak/SkinEngine/UI/SkinUIPropertyInstances.h"
#include "Orvak/SkinEngine/UI/SkinUIVocabulary.h"

#include <algorithm>

namespace Orvak::DataModel
{
// Builds a skin's OpenGL scene from its elements. Opening a viewer makes a root object, pushes it
// as the current parent and builds the widget on it; an object opened later is hung on the
// innermost parent by Open3DObject and then becomes the parent of what is nested in it. Its
// attributes are read next, and the properties the skin asks for are published in the model
// through wrappers. Surfaces, curves and grids start on the model's not-found placeholders, and
// the identifiers they name are recorded as bindings that take effect when the model is linked.
ORVAK_SKIN_UI_PROPERTY_WRAPPERS(GUI::OpenGL::COpenGLWidget, float)
ORVAK_SKIN_UI_PROPERTY_WRAPPERS(GUI::OpenGL::I3DObject, float)
ORVAK_SKIN_UI_PROPERTY_WRAPPERS(GUI::OpenGL::I3DObject, bool)
ORVAK_SKIN_UI_PROPERTY_WRAPPERS(GUIWidgets::C3DColorSurface, int)
ORVAK_SKIN_UI_PROPERTY_WRAPPERS(GUIWidgets::C3DXYZCurves, int)
} // namespace Orvak::DataModel

namespace Orvak::SkinEngine
{
namespace
{
using Containers::CNamedAttributes;
using DataModel::GUIWidgets::C3DColorSurface;
using DataModel::GUIWidgets::C3DGrid;
using DataModel::GUIWidgets::C3DXYZCurves;
using DataModel::Objects::CStringInfo;
using DataModel::Objects::IConstStringInfo;
using GUI::OpenGL::C3DCompositeObject;
using GUI::OpenGL::CGUI3DObjectViewer;
using GUI::OpenGL::COpenGLWidget;
using GUI::OpenGL::COpenGLWidgetBase;
using GUI::OpenGL::I3DObject;

constexpr const char* kViewerInViewer = "Cannot instantiate a 3D viewer within another";
constexpr const char* kObjectOutsideViewer = "Cannot create 3D Object outside of a 3D Viewer";
// Stands for a missing width or height, so that a size left out can be told from an explicit 0. An
// attribute of -1 reads the same as none.
constexpr int kViewerSizeNotGiven = -1;
// Strings are published with their ".info" and ".default".
constexpr int kStringMask = 7;

// An empty id counts as none, so callers have the single case of null to handle.
const char* SceneElementId(const Containers::IConstNamedAttributes& attributes)
{
    const char* id = attributes.GetValue("id");
    return id != nullptr && *id != '\0' ? id : nullptr;
}

// The attribute reader works on its own SColor, so the default is converted field by field on the
// way in and the result on the way out.
Graphics::CRGBColor ReadSceneColor(const Containers::IConstNamedAttributes& attributes, const char* name,
                                   const Graphics::CRGBColor& byDefault)
{
    CNamedAttributes::SColor color;
    color.red = byDefault.red;
    color.green = byDefault.green;
    color.blue = byDefault.blue;
    color = CNamedAttributes::GetColorValue(attributes, name, color);
    return {color.red, color.green, color.blue};
}

// One of the viewer's texts, read each time from the viewer: empty until the view is first drawn
// and has its context, then never changes.
class CViewerTextWrapper : public ISkinModel::TConstWrapper<const char*, IConstStringInfo>
{
public:
    using Getter = const char* (COpenGLWidgetBase::*)() const;

    CViewerTextWrapper(COpenGLWidgetBase& viewer, Getter getter, const char* name) : m_viewer(&viewer), m_getter(getter)
    {
        m_info.SetName(name);
    }

    // Lets go of the viewer without deleting it; GetValue then answers the info's default text and
    // no longer touches the viewer.
    void Disconnect() override { m_viewer = nullptr; }
    [[nodiscard]] const char* GetValue() const override
    {
        return m_viewer != nullptr ? (m_viewer->*m_getter)() : m_info.GetDefault();
    }
    // Nothing in this class raises these three events, so a reader that wants the current text has
    // to call GetValue again.
    Core::IEventProvider& GetValueChangedEventProvider() override { return m_changed; }
    Core::IEventProvider& GetCaptureEventProvider() override { return m_captured; }
    Core::IEventProvider& GetReleaseEventProvider() override { return m_released; }
    [[nodiscard]] bool IsCaptured() const override { return false; }
    [[nodiscard]] const IConstStringInfo& GetInfo() const override { return m_info; }
    IConstStringInfo& GetInfo() override { return m_info; }

private:
    COpenGLWidgetBase* m_viewer;
    Getter m_getter;
    CStringInfo m_info;
    Core::CEventProvider m_changed;
    Core::CEventProvider m_captured;
    Core::CEventProvider m_released;
};

// A property of the viewpoint: its value, its change event and whether it follows the user's hold.
struct SViewpointParam
{
    SExposedParam record;
    float (COpenGLWidget::*getter)() const;
    void (COpenGLWidget::*setter)(float);
    // May be null, as it is for the ratios; the wrapper is then given no change event.
    Core::IEventProvider& (COpenGLWidget::*changed)();
};

using CViewerParamWrapper = TModelPropertyWrapper<COpenGLWidget, float>;

constexpr int kSceneBooleanType = 0;
constexpr int kSceneIntegerType = 1;
constexpr int kSceneContinuousType = 2;

const SViewpointParam kRatios[] = {
    {{".x_ratio", nullptr, kSceneContinuousType, 0.0f, 1.0f, nullptr, nullptr}, &COpenGLWidget::GetXRatio,
     &COpenGLWidget::SetXRatio, nullptr},
    {{".y_ratio", nullptr, kSceneContinuousType, 0.0f, 1.0f, nullptr, nullptr}, &COpenGLWidget::GetYRatio,
     &COpenGLWidget::SetYRatio, nullptr},
    {{".z_ratio", nullptr, kSceneContinuousType, 0.0f, 1.0f, nullptr, nullptr}, &COpenGLWidget::GetZRatio,
     &COpenGLWidget::SetZRatio, nullptr},
};

// The z range ends at 0 while x and y run both ways; the home z of -2 that OnView3DOpen falls back
// on lies inside it. These limits describe the published parameters and do not clamp the element's
// attributes.
const SViewpointParam kTransforms[] = {
    {{".transform.rx", nullptr, kSceneContinuousType, -180.0f, 180.0f, nullptr, nullptr}, &COpenGLWidget::GetRotationX,
     &COpenGLWidget::SetRotationX, &COpenGLWidget::GetRotationXChangedEventProvider},
    {{".transform.ry", nullptr, kSceneContinuousType, -180.0f, 180.0f, nullptr, nullptr}, &COpenGLWidget::GetRotationY,
     &COpenGLWidget::SetRotationY, &COpenGLWidget::GetRotationYChangedEventProvider},
    {{".transform.rz", nullptr, kSceneContinuousType, -180.0f, 180.0f, nullptr, nullptr}, &COpenGLWidget::GetRotationZ,
     &COpenGLWidget::SetRotationZ, &COpenGLWidget::GetRotationZChangedEventProvider},
    {{".transform.tx", nullptr, kSceneContinuousType, -10.0f, 10.0f, nullptr, nullptr}, &COpenGLWidget::GetTranslationX,
     &COpenGLWidget::SetTranslationX, &COpenGLWidget::GetTranslationXChangedEventProvider},
    {{".transform.ty", nullptr, kSceneContinuousType, -10.0f, 10.0f, nullptr, nullptr}, &COpenGLWidget::GetTranslationY,
     &COpenGLWidget::SetTranslationY, &COpenGLWidget::GetTranslationYChangedEventProvider},
    {{".transform.tz", nullptr, kSceneContinuousType, -20.0f, 0.0f, nullptr, nullptr}, &COpenGLWidget::GetTranslationZ,
     &COpenGLWidget::SetTranslationZ, &COpenGLWidget::GetTranslationZChangedEventProvider},
};

struct SViewerText
{
    const char* suffix;
    CViewerTextWrapper::Getter getter;
};
const SViewerText kViewerTexts[] = {
    {".vendor", &COpenGLWidgetBase::GetVendorString},
    {".renderer", &COpenGLWidgetBase::GetRendererString},
    {".version", &COpenGLWidgetBase::GetVersionString},
};

// Publishes the viewpoint property when the skin asks for it (then answers its name in `exposed`); the
// transforms follow the user's hold on the view.
bool ExposeViewpointParam(ISkinModel& model, const ISkinModelExposure& exposure, const char* id,
                          const SViewpointParam& param, COpenGLWidget& viewer, bool followsHold,
                          Core::CCharString& exposed)
{
    Core::CCharString name;
    const int mask = GetExposureMask(exposure, id, param.record.suffix, name);
    // A property the skin does not ask for is a success, and `exposed` stays as the caller left
    // it.
    if (mask == 0)
        return true;
    exposed = name;
    Core::ICapture& hold = viewer.GetCapture();
    // The table holds pointers to members because it is built before there is a viewer;
    // `(viewer.*param.changed)()` turns one into this viewer's own event provider.
    auto* wrapper = new CViewerParamWrapper(&viewer, param.getter, param.setter, nullptr, nullptr,
                                            param.changed != nullptr ? &(viewer.*param.changed)() : nullptr,
                                            followsHold ? &hold.GetCaptureEventProvider() : nullptr,
                                            followsHold ? &hold.GetReleaseEventProvider() : nullptr);
    // The description takes the value the viewer has at this moment, so the ratios and the
    // viewpoint must be set before anything is published.
    wrapper->GetOwnedInfo().SetInfo(DescribeExposedParam(param.record, name.GetString(), (viewer.*param.getter)()));
    return model.AddParam(name.GetString(), wrapper, mask, true);
}

// The ratios, the viewpoint and the OpenGL texts that the skin asks for, under the viewer's id; the
// viewpoint goes on the persistent list when the skin wants it saved with its state.
bool ExposeViewer(CGUISkinData& skinData, CSkinModelFactory& factory, const char* id, COpenGLWidget& viewer,
                  bool persistent)
{
    ISkinModel& model = skinData.GetModel();
    const ISkinModelExposure& exposure = factory.GetExposure();
    bool result = true;
    Core::CCharString name;
    // The call stands to the left of `&& result`, so it runs even after an earlier failure: one
    // property that cannot be added does not keep the others from being published. The name it
    // answers is not used here, as ratios are not put on the persistent list.
    for (const SViewpointParam& ratio : kRatios)
        result = ExposeViewpointParam(model, exposure, id, ratio, viewer, false, name) && result;
    // Moving the view is a gesture of the user's, as dragging a knob is.
    skinData.AddCapture(&viewer.GetCapture());
    for (const SViewpointParam& transform : kTransforms)
    {
        // Emptied on each pass because a transform that is not asked for leaves the name alone. If
        // `.transform.rx` were published and `.transform.ry` were not, the old name would
        // otherwise be put on the persistent list a second time.
        name = "";
        result = ExposeViewpointParam(model, exposure, id, transform, viewer, true, name) && result;
        // Saved with the skin's state, so the user finds the view as left.
        if (persistent && name.GetLength() > 0)
            factory.AddPersistentId(name.GetString());
    }
    for (const SViewerText& text : kViewerTexts)
    {
        // The id and the suffix make the full name: a viewer with the id "scope" offers
        // "scope.vendor". Texts are looked up by that name with IsRequired and use a fixed mask,
        // where the parameters get theirs from GetExposureMask.
        Core::CCharString textName(id);
        textName.Append(text.suffix, true);
        if (!exposure.IsRequired(textName.GetString()))
            continue;
        auto* wrapper = new CViewerTextWrapper(viewer, text.getter, textName.GetString());
        result = model.AddString(textName.GetString(), wrapper, kStringMask, true) && result;
    }
    return result;
}

// The place in a viewer's scene of an object built for an item of a collection. The item, and with it
// the object and the placeholders it may show, can go before the viewer does: the viewer's tree keeps
// this stand-in, and the item's skin data the object itself.
class CItemSceneSlot : public GUI::OpenGL::C3DObjectBase
{
public:
    // Listens to the object so that its changes are passed on as changes of the slot, which is
    // what the viewer's tree knows.
    explicit CItemSceneSlot(I3DObject& object) : m_object(&object)
    {
        m_object->GetChangedEventProvider().AddListener(m_objectChanged);
    }
    ~CItemSceneSlot() override { Detach(); }
    // The listener is bound to this slot and registered with the object; a copy would hold the
    // object with no registration of its own.
    CItemSceneSlot(const CItemSceneSlot&) = delete;
    CItemSceneSlot& operator=(const CItemSceneSlot&) = delete;

    // Can be called again without effect, which happens when the owner has detached the slot
    // before its destructor runs. The listener is removed while the pointer is still at hand, and
    // the pointer is cleared before the notification, so a redraw that follows finds nothing to
    // draw.
    void Detach()
    {
        if (m_object == nullptr)
            return;
        m_object->GetChangedEventProvider().RemoveListener(m_objectChanged);
        m_object = nullptr;
        NotifyChanged();
    }
    // The object's own visibility is tested here because the tree holds the slot: hiding the
    // object through its published parameter changes the object and not the slot.
    void DrawContent() override
    {
        if (m_object != nullptr && m_object->IsVisible())
            m_object->Render();
    }

private:
    I3DObject* m_object;
    Core::TCommand<CItemSceneSlot> m_objectChanged{this, &CItemSceneSlot::NotifyChanged};
};

// Owns an item's object in the item's skin data, which deletes it after the item's model let go of it
// and before the item's placeholders go.
class CItemSceneObjectOwner : public GUI::IChildCreate
{
public:
    CItemSceneObjectOwner(I3DObject* object, CItemSceneSlot* slot) : m_object(object), m_slot(slot) {}
    // The slot has to be detached first: Detach unregisters from the object's event provider and
    // so needs the object alive. After the delete it would work on freed memory.
    ~CItemSceneObjectOwner() override
    {
        m_slot->Detach();
        delete m_object;
    }
    // Two owners of one object would delete it twice.
    CItemSceneObjectOwner(const CItemSceneObjectOwner&) = delete;
    CItemSceneObjectOwner& operator=(const CItemSceneObjectOwner&) = delete;

    // Nothing to open: the object is drawn by the viewer.
    bool Create(GUI::ILightWidget&) override { return true; }
    bool Create(GUI::IWindow&) override { return true; }
    bool Create(GUI::IWidget&) override { return true; }

private:
    I3DObject* m_object;
    // Not owned: the destructor detaches it and leaves it in the viewer's tree.
    CItemSceneSlot* m_slot;
};
} // namespace

void CSkinUIElementsHandler::Register3DElements()
{
    using Open = Core::TArgReturnCommand<CSkinUIElementsHandler, bool, const Attributes&>;
    RegisterElementOpen(SkinUIVocabulary::kView3D, new Open(this, &CSkinUIElementsHandler::OnView3DOpen));
    RegisterElementOpen(SkinUIVocabulary::kColorSurface3D,
                        new Open(this, &CSkinUIElementsHandler::OnColorSurface3DOpen));
    RegisterElementOpen(SkinUIVocabulary::kXYCurves3D, new Open(this, &CSkinUIElementsHandler::OnXYCurves3DOpen));
    RegisterElementOpen(SkinUIVocabulary::kGrid3D, new Open(this, &CSkinUIElementsHandler::OnGrid3DOpen));
}

// The innermost open object is the parent. With none open, the handler's default parent stands in,
// so a handler can start inside a scene it did not open itself; null means that there is no viewer
// around the element.
I3DObject* CSkinUIElementsHandler::Current3DParent() const
{
    return m_3DObjects.empty() ? m_baseState.default3DParent : m_3DObjects.back();
}

bool CSkinUIElementsHandler::OnView3DOpen(const Attributes& attributes)
{
    // Pushed before the check, so a refused viewer has its style entries too; OnView3DClose takes
    // its font and text colour off again.
    PushStyleState(attributes);
    if (Current3DParent() != nullptr)
    {
        if (m_log != nullptr)
            m_log->Log(Core::IMessageLog::kError, kViewerInViewer, 0);
        // Its content goes on into the enclosing viewer; its close must leave that viewer's entries.
        ++m_refusedViewers;
        return false;
    }
    // The viewer is built on the same root that is pushed as the current parent, so what nested
    // elements add to the root later belongs to this viewer's scene.
    auto* root = new C3DCompositeObject;
    Push3DObject(root);
    auto* viewer = new CGUI3DObjectViewer(root);
    viewer->SetXRatio(CNamedAttributes::GetFloatValue(attributes, "x_ratio", 1.0f));
    viewer->SetYRatio(CNamedAttributes::GetFloatValue(attributes, "y_ratio", 1.0f));
    viewer->SetZRatio(CNamedAttributes::GetFloatValue(attributes, "z_ratio", 1.0f));
    viewer->SetDefaultTranslationX(CNamedAttributes::GetFloatValue(attributes, "transform.tx", 0.0f));
    viewer->SetDefaultTranslationY(CNamedAttributes::GetFloatValue(attributes, "transform.ty", 0.0f));
    viewer->SetDefaultTranslationZ(CNamedAttributes::GetFloatValue(attributes, "transform.tz", -2.0f));
    viewer->SetDefaultRotationX(CNamedAttributes::GetFloatValue(attributes, "transform.rx", 0.0f));
    viewer->SetDefaultRotationY(CNamedAttributes::GetFloatValue(attributes, "transform.ry", 0.0f));
    viewer->SetDefaultRotationZ(CNamedAttributes::GetFloatValue(attributes, "transform.rz", 0.0f));
    // The defaults above only set the home viewpoint; this call moves the view there. It must come
    // before ExposeViewer, which reads the current values: without a "transform.tz" attribute the
    // published z translation starts at -2.
    viewer->ResetViewpoint();

    const char* id = SceneElementId(attributes);
    const int width = ReadInteger(attributes, "width", kViewerSizeNotGiven);
    const int height = ReadInteger(attributes, "height", kViewerSizeNotGiven);
    // A side below 0 is no size a view can have.
    viewer->SetSize({std::max(width, 0), std::max(height, 0)});
    const bool persistent = CNamedAttributes::ValueEquals(attributes, "persistent_viewpoint", SkinUIVocabulary::kTrue);

    // Without an id there is no name to publish under, which is no failure; the viewer is still
    // placed.
    bool result = id == nullptr || ExposeViewer(m_skinData, m_modelFactory, id, *viewer, persistent);
    result = ReadWidgetAttributes(*viewer, attributes) && result;
    // Tested on the width as read, not as clamped: a missing width gives size 0 and automatic
    // width, while -5 gives size 0 and no automatic width.
    const bool autoWidth = width == kViewerSizeNotGiven;
    const bool autoHeight = height == kViewerSizeNotGiven;
    return PlaceSystemWidget(*viewer, attributes, viewer->GetSize(), autoWidth, autoHeight, true) && result;
}

bool CSkinUIElementsHandler::OnView3DClose()
{
    // Elements close innermost first, so a refused viewer closes before the one around it. With B
    // refused inside A, the count goes to 1, B's close brings it back to 0 and drops B's style
    // entries, and A's close then takes the full path below.
    if (m_refusedViewers > 0)
    {
        --m_refusedViewers;
        if (!m_fonts.empty())
            m_fonts.pop_back();
        if (!m_textColors.empty())
            m_textColors.pop_back();
        return true;
    }
    // Undoes the accepted open: the root stops being the current parent, then the widget and the
    // element's state are popped.
    Pop3DObject();
    PopOpenWidget();
    return PopElementState();
}

// Takes the object over whatever the outcome. When it answers false the object is already deleted,
// so callers must return without touching it.
bool CSkinUIElementsHandler::Open3DObject(I3DObject* object)
{
    I3DObject* parent = Current3DParent();
    if (parent == nullptr)
    {
        delete object;
        if (m_log != nullptr)
            m_log->Log(Core::IMessageLog::kError, kObjectOutsideViewer, 0);
        return false;
    }
    // A handler with parent skin data is building an item. The tree then gets a slot and the
    // item's skin data gets the owner, so the object's life ends with the item and not with the
    // viewer; this holds for nested objects as well.
    if (m_parentSkinData == nullptr)
        parent->AddChild(object);
    else
    {
        auto* slot = new CItemSceneSlot(*object);
        parent->AddChild(slot);
        m_skinData.AddWidget(new CItemSceneObjectOwner(object, slot));
    }
    // The object itself is pushed, not its slot, so nested elements are hung on the object and
    // move with it.
    Push3DObject(object);
    return true;
}

bool CSkinUIElementsHandler::Read3DObjectAttributes(I3DObject& object, const Attributes& attributes)
{
    object.SetOpacity(CNamedAttributes::GetFloatValue(attributes, "opacity", 1.0f));
    // Only the text "false" hides the object; a missing or different value leaves it visible.
    object.SetVisible(!CNamedAttributes::ValueEquals(attributes, "visible", "false"));
    object.SetPosition(CNamedAttributes::GetFloatValue(attributes, "x_position", 0.0f),
                       CNamedAttributes::GetFloatValue(attributes, "y_position", 0.0f),
                       CNamedAttributes::GetFloatValue(attributes, "z_position", 0.0f));
    const char* id = SceneElementId(attributes);
    // Opacity, visibility and position have been applied by now; the id matters only for
    // publishing. The position is not published.
    if (id == nullptr)
        return true;
    ISkinModel& model = m_skinData.GetModel();
    const ISkinModelExposure& exposure = m_modelFactory.GetExposure();
    const SExposedParam opacity{".opacity", nullptr, kSceneContinuousType, 0.0f, 1.0f, nullptr, nullptr};
    bool result = ExposeWritableParam<I3DObject, float>(model, exposure, id, opacity, object, &I3DObject::GetOpacity,
                                                        &I3DObject::SetOpacity);
    // A boolean is described as a parameter from 0 to 1, with "false" as the text of 0 and "true"
    // as the text of 1.
    const SExposedParam visible{".visible", nullptr, kSceneBooleanType, 0.0f, 1.0f, "false;true", nullptr};
    return ExposeWritableParam<I3DObject, bool>(model, exposure, id, visible, object, &I3DObject::IsVisible,
                                                &I3DObject::SetVisible) &&
           result;
}

// The prefix goes in front of the attribute's name, so "x_" looks for "x_draw_style"; null is the
// same as no prefix. A missing or unknown style is drawn solid.
E3DDrawStyle CSkinUIElementsHandler::ReadDrawStyleAttribute(const Attributes& attributes, const char* prefix)
{
    Core::CCharString name(prefix != nullptr ? prefix : "");
    name.Append("draw_style", true);
    if (CNamedAttributes::ValueEquals(attributes, name.GetString(), "points"))
        return e3DPoints;
    if (CNamedAttributes::ValueEquals(attributes, name.GetString(), "wireframe"))
        return e3DWireframe;
    return e3DSolid;
}

bool CSkinUIElementsHandler::OnColorSurface3DOpen(const Attributes& attributes)
{
    // The placeholder gives the surface something to show until the model is linked. Without a
    // "surface_id" no binding is recorded and the placeholder stays.
    auto* surface = new C3DColorSurface(*m_skinData.GetModel().GetNotFoundSurface());
    if (!Open3DObject(surface))
        return false;
    bool result = Read3DObjectAttributes(*surface, attributes);
    ConnectConstSurfaceById(surface->GetSurfaceViewer(), attributes);
    result = ReadXYZParamViewerConfigs(surface->GetSurfaceViewer(), attributes, "") && result;
    surface->SetLowColor(ReadSceneColor(attributes, "low_color", {0, 0, 0}));
    surface->SetHighColor(ReadSceneColor(attributes, "high_color", {255, 255, 255}));
    surface->SetDrawStyle(ReadDrawStyleAttribute(attributes));
    // Points lie below the range: a skin switches between the wire and the solid forms.
    Core::CCharString name;
    // Published step by step here, because the description needs its texts added before the
    // wrapper receives it.
    const int mask = GetExposureMask(m_modelFactory.GetExposure(), SceneElementId(attributes), ".draw_style", name);
    if (mask == 0)
        return result;
    auto* wrapper = new TModelPropertyWrapper<C3DColorSurface, int>(
        surface, &C3DColorSurface::GetDrawStyle, &C3DColorSurface::SetDrawStyle, nullptr, nullptr, nullptr, nullptr,
        nullptr);
    const SExposedParam record{".draw_style", nullptr, kSceneIntegerType, 1.0f, 2.0f, nullptr, nullptr};
    DataModel::Objects::CParamInfo description =
        DescribeExposedParam(record, name.GetString(), static_cast<float>(surface->GetDrawStyle()));
    // The texts are counted from e3DWireframe, the low end of the range, so 1 reads "wireframe"
    // and 2 reads "solid".
    description.SetValueToText(new DataModel::Objects::CEnumToText("wireframe;solid", e3DWireframe), 1);
    wrapper->GetOwnedInfo().SetInfo(description);
    return m_skinData.GetModel().AddParam(name.GetString(), wrapper, mask, true) && result;
}

bool CSkinUIElementsHandler::OnXYCurves3DOpen(const Attributes& attributes)
{
    // Both axes start on the same placeholder curve and are bound separately below.
    CCurveObject& placeholder = *m_skinData.GetModel().GetNotFoundCurve();
    auto* curves = new C3DXYZCurves(placeholder, placeholder);
    if (!Open3DObject(curves))
        return false;
    bool result = Read3DObjectAttributes(*curves, attributes);
    // Binding and display settings use different prefixes: "x_" leads to the attribute
    // "x_curve_id", while the viewer's settings are read under "x_curve.".
    ConnectConstCurveById(curves->GetXCurveViewer(), attributes, "x_");
    ConnectConstCurveById(curves->GetYCurveViewer(), attributes, "y_");
    result = ReadCurveViewerConfig(curves->GetXCurveViewer(), attributes, "x_curve.") && result;
    result = ReadCurveViewerConfig(curves->GetYCurveViewer(), attributes, "y_curve.") && result;
    const uint32_t text = GetCurrentTextColor(); // 0x00BBGGRR
    // Red is in the lowest byte: 0x00336699 gives red 0x99, green 0x66 and blue 0x33. Curves
    // without a "color" attribute take this text colour.
    const Graphics::CRGBColor textColor(static_cast<uint8_t>(text & 0xFF), static_cast<uint8_t>(text >> 8 & 0xFF),
                                        static_cast<uint8_t>(text >> 16 & 0xFF));
    curves->SetColor(ReadSceneColor(attributes, "color", textColor));
    // The count sizes what each frame computes: kept within what the object can draw.
    const int count = CNamedAttributes::GetIntValue(attributes, "positions_count", 1024);
    // A count of -5 becomes 0, and one above the maximum becomes the maximum.
    curves->SetPositionsCount(std::clamp(count, 0, C3DXYZCurves::kMaxPositionsCount));
    const SExposedParam record{".positions_count", nullptr, kSceneIntegerType, 0.0f, 2147483648.0f, nullptr, nullptr};
    return ExposeWritableParam<C3DXYZCurves, int>(m_skinData.GetModel(), m_modelFactory.GetExposure(),
                                                  SceneElementId(attributes), record, *curves,
                                                  &C3DXYZCurves::GetPositionsCount, &C3DXYZCurves::SetPositionsCount) &&
           result;
}

bool CSkinUIElementsHandler::OnGrid3DOpen(const Attributes& attributes)
{
    // The three axes share the placeholder's info; an axis without its own "param_info_id", such
    // as "x_param_info_id", keeps it.
    DataModel::Objects::IConstParamInfo& info = m_skinData.GetModel().GetNotFoundParam()->GetInfo();
    auto* grid = new C3DGrid(info, info, info);
    if (!Open3DObject(grid))
        return false;
    bool result = Read3DObjectAttributes(*grid, attributes);
    struct SAxis
    {
        const char* prefix;
        // A reference, so that the loop writes into the grid's own configuration and not into a
        // copy.
        DataModel::Controls::CParamViewerConfig& config;
    };
    for (const SAxis& axis : {SAxis{"x_", grid->GetXConfig()}, SAxis{"y_", grid->GetYConfig()},
                              SAxis{"z_", grid->GetZConfig()}})
    {
        result = ReadParamViewerConfig(axis.config, attributes, axis.prefix) && result;
        ConnectParamInfoById(axis.config, attributes, axis.prefix);
    }
    return result;
}
} // namespace Orvak::SkinEngine
