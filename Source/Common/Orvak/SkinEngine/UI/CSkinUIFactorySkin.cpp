// The root element SKIN: the window's texts, background, content and opacity, the root layout cell, and
// at its close the building of every widget.

#include "Orvak/Containers/CNamedAttributes.h"
#include "Orvak/DataModel/TCaptureValueWrapperImpl.h"
#include "Orvak/GUI/CWidgetLayoutCell.h"
#include "Orvak/GUI/LightWidgets/CGraphicsLightWidget.h"
#include "Orvak/Graphics/CColorDrawer.h"
#include "Orvak/Graphics/CImageGraphics.h"
#include "Orvak/SkinEngine/Parser/SkinFileAttributes.h"
#include "Orvak/SkinEngine/UI/CGUISkinData.h"
#include "Orvak/SkinEngine/UI/CSkinUIFactory.h"
#include "Orvak/SkinEngine/UI/ISkinWindow.h"
#include "Orvak/SkinEngine/UI/SkinUIAttributeReading.h"
#include "Orvak/SkinEngine/UI/SkinUIVocabulary.h"

#include <memory>
#include <string>

namespace Orvak::DataModel
{
// The value types match what ApplyWindowOpacity wraps: bool for IsLoaded, float for the opacity.
template class TConstCaptureValueWrapper<SkinEngine::ISkinWindow, Objects::IConstParamInfo, Objects::CParamInfo, bool,
                                         Core::CEventProvider>;
template class TConstCaptureValueWrapper<SkinEngine::ISkinWindow, Objects::IConstParamInfo, Objects::CParamInfo, float,
                                         Core::CEventProvider>;
template class TCaptureValueWrapper<SkinEngine::ISkinWindow, Objects::IConstParamInfo, Objects::CParamInfo, float,
                                    float, Core::CEventProvider>;
} // namespace Orvak::DataModel

namespace Orvak::SkinEngine
{
namespace Names = SkinUIVocabulary;

namespace
{
using Containers::CNamedAttributes;
using Containers::IConstNamedAttributes;

// The version of the skin language this engine reads.
constexpr const char* kEngineVersion = "1.8";
// Takes the place of an element's id when the window's properties are exposed, so they do not
// depend on an "id" in SKIN.
constexpr const char* kWindow = "window";
// Also what a skin may write itself, so an absent side and a written -1 are treated alike.
constexpr int kNotGiven = -1;

// A missing attribute becomes an empty text, so the window's setters are not handed null and a
// text from an earlier skin is replaced. The pointer may belong to the attributes and must not be
// kept beyond them.
const char* TextOf(const IConstNamedAttributes& attributes, const char* name)
{
    const char* text = attributes.GetValue(name);
    return text != nullptr ? text : "";
}

// Not the opposite of IsFalse: for an absent attribute both are false. That is how "show_info" is
// off by default and "show_warnings" on.
bool IsTrue(const IConstNamedAttributes& attributes, const char* name)
{
    return CNamedAttributes::ValueEquals(attributes, name, Names::kTrue);
}

bool IsFalse(const IConstNamedAttributes& attributes, const char* name)
{
    return CNamedAttributes::ValueEquals(attributes, name, "false");
}

// The skin's "width" or "height": kNotGiven when absent or -1, the content's side then. A side of 0 or
// less would open an editor with nothing in it, so it is refused as a number out of range is.
int ReadSkinSide(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes, const char* name)
{
    const int side = handler.ReadInteger(attributes, name, kNotGiven);
    // 300 and -1 are returned as they are. 0 or -20 is logged and then treated as not given, so
    // the skin still loads.
    if (side > 0 || side == kNotGiven)
        return side;
    const std::string range = "a skin's width and height lie between 1 and " +
                              std::to_string(CSkinUIElementsHandler::kMaxSkinInteger) + ", or are -1 to follow its content";
    handler.LogOutOfRange(attributes, name, range.c_str());
    return kNotGiven;
}

// What the skin's content is drawn on, the size it starts at, and whether it grows with its children.
struct SBackground
{
    // Owned here until OnSkinOpen releases it to the content widget or to the window.
    std::unique_ptr<Graphics::I2DGraphics> graphics;
    Core::C2DSize size{0, 0};
    bool grows = true;
};

SBackground ReadBackground(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes);
bool ApplyWindowOpacity(ISkinWindow& window, CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes);
} // namespace

// Opens the skin in a fixed order: model and texts, background and size, the root cell with its
// widget, then the state for the child elements. Failures are gathered in result rather than
// returned at once, so one load can report several of them.
bool CSkinUIFactory::OnSkinOpen(const Containers::IConstNamedAttributes& attributes)
{
    bool result = m_handler.GetModelFactory().OnModelStart(attributes);
    m_handler.PushStyleState(attributes);
    m_window->SetShowInfo(IsTrue(attributes, "show_info"));
    m_window->SetShowWarnings(!IsFalse(attributes, "show_warnings"));
    m_window->SetName(TextOf(attributes, "name"));
    m_window->SetAuthor(TextOf(attributes, "author"));
    m_window->SetComment(TextOf(attributes, "comment"));
    m_window->SetEngineVersion(kEngineVersion);
    m_window->SetLanguageVersion(TextOf(attributes, "language_version"));
    // Without the attribute the skin keeps the priority of the skin before it.
    if (attributes.GetValue(Names::kRefreshPriority) != nullptr)
    {
        // "normal" gives 1 and "high" gives 2; any other value gives 0, which leaves the refresh
        // on the window's own run loop.
        const bool normal = CNamedAttributes::ValueEquals(attributes, Names::kRefreshPriority, Names::kNormal);
        const bool high = CNamedAttributes::ValueEquals(attributes, Names::kRefreshPriority, Names::kHigh);
        m_window->SetRefreshPriority(normal ? 1 : high ? 2 : 0);
    }

    SBackground background = ReadBackground(m_handler, attributes);
    const int width = ReadSkinSide(m_handler, attributes, "width");
    const int height = ReadSkinSide(m_handler, attributes, "height");
    if (width != kNotGiven || height != kNotGiven)
    {
        const Core::C2DSize current = m_window->GetSize();
        background.size =
            Core::C2DSize(width != kNotGiven ? width : current.width, height != kNotGiven ? height : current.height);
    }
    // A side follows the content only if the skin gives no length for it and the background can
    // grow. With a plain colour and width="400", the width is fixed and the height is automatic;
    // with an untiled image neither side is.
    const bool autoWidth = width == kNotGiven && background.grows;
    const bool autoHeight = height == kNotGiven && background.grows;

    // Filled in along the way but handed to the handler only at the end, so the root's own widgets
    // are opened under the state the handler had before.
    CSkinUIElementsHandler::CHandlerState state;
    state.lightMode = !IsFalse(attributes, "light_mode");
    GUI::CWidgetLayoutCell* rootCell = nullptr;
    // Light mode is on unless "light_mode" is "false". With system_widget="true" the root alone
    // becomes native: state.lightMode stays set, so the children may still be light.
    if (state.lightMode && !IsTrue(attributes, "system_widget"))
    {
        // The content is a light widget in a native view of its own, inside the window.
        m_lightMode = true;
        // The window's own cell gets empty attributes and no size of its own, because on this
        // route SKIN's attributes belong to the content widget and would otherwise be applied
        // twice.
        rootCell = m_handler.CreateWidgetLayoutCell(m_window, CNamedAttributes(), Core::C2DSize(0, 0), true, true,
                                                    false);
        // Before the content is opened, so that the window is the open widget around it.
        m_handler.PushOpenWidget(m_window, nullptr);
        // The light widget takes over the released background; the window gets none of its own on
        // this route.
        auto* content = new GUI::LightWidgets::CGraphicsLightWidget(background.graphics.release(), 1);
        // The false makes the content insensitive to the mouse unless the skin sets
        // mouse_sensitive="true".
        const bool opened =
            m_handler.OpenLightWidget(content, attributes, false, background.size, autoWidth, autoHeight, true);
        result = result && opened && rootCell != nullptr;
    }
    else
    {
        m_window->SetBackgroundGraphics(background.graphics.release());
        m_lightMode = false;
        // Here SKIN's attributes apply to the window itself, which needs no content widget between
        // it and the children.
        const bool read = m_handler.ReadWidgetAttributes(*m_window, attributes);
        rootCell = m_handler.CreateWidgetLayoutCell(m_window, attributes, background.size, autoWidth, autoHeight, true);
        m_handler.PushOpenWidget(m_window, nullptr);
        result = result && read && rootCell != nullptr;
    }
    if (rootCell != nullptr)
    {
        // Laid out once every widget is built.
        m_window->GetSkinData().AddLayoutCell(rootCell);
        rootCell->SetLayoutActive(false);
        state.cellPlace = CSkinUIElementsHandler::SCellPlace{CSkinUIElementsHandler::SCellPlace::kAfter, nullptr,
                                                             nullptr, nullptr};
    }
    // May be null when the cell could not be made; result is false by then, yet the state is still
    // installed for the elements that follow.
    state.defaultParentCell = rootCell;
    m_handler.SetState(state);
    // The call stands before result on purpose: the other way round, && would skip the window's
    // opacity and properties after any earlier failure.
    return ApplyWindowOpacity(*m_window, m_handler, attributes) && result;
}

namespace
{
// Uses the image when it loads and otherwise a plain colour, whether the image was absent or
// failed. The colour case keeps the defaults: it starts at 0 by 0 and grows.
SBackground ReadBackground(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes)
{
    SBackground background;
    auto graphics = std::make_unique<Graphics::CImageGraphics>();
    if (!handler.LoadImageGraphics(*graphics, attributes, SkinFileAttributes::kBackgroundImage))
    {
        const CNamedAttributes::SColor color =
            CNamedAttributes::GetColorValue(attributes, "background_color", CNamedAttributes::SColor());
        background.graphics =
            std::make_unique<Graphics::CColorDrawer>(Graphics::CRGBColor(color.red, color.green, color.blue), true);
        return background;
    }
    // A tiled background goes as far as the content; any other is the content's size.
    if (!IsTrue(attributes, "repeat"))
    {
        // An untiled image of 500 by 200 fixes that size; with repeat="true" the same image starts
        // at 0 by 0 and grows.
        background.size = graphics->GetSize();
        background.grows = false;
    }
    background.graphics = std::move(graphics);
    return background;
}

// "window.opacity", and the window's properties that the skin asks for.
bool ApplyWindowOpacity(ISkinWindow& window, CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes)
{
    // The value exposed when the attribute is absent or empty; the window's opacity is not touched
    // then.
    float opacity = 1.0f;
    const char* text = attributes.GetValue("window.opacity");
    if (text != nullptr && *text != '\0')
    {
        opacity = ReadOpacity(text);
        window.SetOpacity(opacity);
    }
    ISkinModel& model = window.GetSkinData().GetModel();
    const ISkinModelExposure& exposure = handler.GetModelFactory().GetExposure();
    const SExposedParam opacityRecord{".opacity", "Window Opacity", 2, 0.0f, 1.0f, nullptr, nullptr};
    const SExposedParam loadedRecord{".loaded", "Window Loaded", 0, 0.0f, 1.0f, "Not loaded;Loaded", nullptr};
    // Kept in a variable so that a refused opacity does not prevent ".loaded" from being exposed,
    // unlike the chain used for widgets, which stops at the first refusal.
    const bool opacityExposed = ExposeProperty(model, exposure, kWindow, opacityRecord, opacity, [&window] {
        return new TModelPropertyWrapper<ISkinWindow, float>(&window, &ISkinWindow::GetOpacity,
                                                              &ISkinWindow::SetOpacity, nullptr, nullptr, nullptr,
                                                              nullptr, nullptr);
    });
    // Starts at 0, "Not loaded", because the skin is still being parsed. The wrapper has no
    // setter, so the model can only read it, and the window's event announces the change.
    const bool loadedExposed = ExposeProperty(model, exposure, kWindow, loadedRecord, 0.0f, [&window] {
        return new TConstModelPropertyWrapper<ISkinWindow, bool>(&window, &ISkinWindow::IsLoaded,
                                                                  &window.GetLoadedEventProvider(), nullptr,
                                                                  nullptr);
    });
    return opacityExposed && loadedExposed;
}
} // namespace

// Takes back what OnSkinOpen opened, innermost first. The light route has one more widget and one
// more element state to pop, and m_lightMode remembers which route was taken; a mismatch would
// leave the handler's stacks unbalanced.
bool CSkinUIFactory::OnSkinClose()
{
    m_handler.PopOpenWidget();
    // The light widget that holds the content.
    if (m_lightMode)
    {
        m_handler.PopOpenWidget();
        m_handler.PopElementState();
    }
    m_handler.PopElementState();
    // Last, when the root is closed and every element has queued its widget's opening; its outcome
    // becomes the result of the closing element.
    return m_handler.BuildWidgets();
}
} // namespace Orvak::SkinEngine
