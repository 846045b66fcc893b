/*
 * Connects the skin's element names to the handler's own open operations and gives tests a way to
 * load, find and click what they open. SetUp registers the elements once; each Load then writes
 * the skin to a file, parses it twice and fills the maps of named widgets as the elements open.
 * Pointer calls go to the host window at points that CentreOf works out from those widgets, so a
 * test must load before it clicks.
 */
#include "SkinEngine/UI/SkinControlsTestSupport.h"

#include "Orvak/Containers/CNamedAttributes.h"
#include "Orvak/SkinEngine/Model/FindDictionaryObject.h"
#include "Orvak/SkinEngine/UI/CSkinUIElementsHandler.h"
#include "Platform/AppKit/Driver.h"
#include "Platform/Runtime/MessageSend.h"
#include "SkinEngine/UI/SkinElementsTestSupport.h"


namespace OrvakTest
{
namespace
{
namespace Driver = Platform::AppKit::Driver;
using Handler = Orvak::SkinEngine::CSkinUIElementsHandler;
} // namespace

// The base class goes first, because the registrations go into the element table inherited from
// it.
void SkinControlsTest::SetUp()
{
    SkinWindowTest::SetUp();
    OpenNamed({
        {"IMAGE_PARAM_KNOB", &Handler::OnImageParamKnobOpen},
        {"IMAGE_PARAM_SLIDER", &Handler::OnImageParamSliderOpen},
        {"IMAGE_PARAM_METER", &Handler::OnImageParamMeterOpen},
        {"IMAGE_PARAM_LINEAR_METER", &Handler::OnImageParamLinearMeterOpen},
        {"IMAGE_PARAM_BUTTON", &Handler::OnImageParamButtonOpen},
        {"INVISIBLE_PARAM_BUTTON", &Handler::OnInvisibleParamButtonOpen},
        {"IMAGE_PARAM_TOGGLE_SWITCH", &Handler::OnImageParamToggleSwitchOpen},
        {"INVISIBLE_PARAM_TOGGLE_SWITCH", &Handler::OnInvisibleParamToggleSwitchOpen},
        {"IMAGE_PARAM_MENU_BUTTON", &Handler::OnImageParamMenuButtonOpen},
        {"INVISIBLE_PARAM_MENU_BUTTON", &Handler::OnInvisibleParamMenuButtonOpen},
        {"IMAGE_ACTION_BUTTON", &Handler::OnImageActionButtonOpen},
        {"INVISIBLE_ACTION_BUTTON", &Handler::OnInvisibleActionButtonOpen},
    });
}

void SkinControlsTest::OpenNamed(std::initializer_list<std::pair<const char*, ElementOpen>> elements)
{
    // The pointer is copied into the lambda, which is called during later loads, long after this
    // loop and its list have ended.
    for (const auto& [element, open] : elements)
        m_elements.Also(element, [this, open = open](Handler& handler,
                                                     const Orvak::Containers::IConstNamedAttributes& a) {
            const bool opened = (handler.*open)(a);
            if (const char* name = a.GetValue("name"))
            {
                // Read only after the operation has run, when the element's own widget is on top;
                // before it, the top would be whatever encloses the element.
                const Handler::SOpenWidget top = handler.GetTopOpenWidget();
                m_named[name] = top.lightWidget;
                m_namedNative[name] = top.nativeWidget;
            }
            return opened;
        });
}

bool SkinControlsTest::Load(const std::string& content, const std::string& model)
{
    // The noted pointers belong to the previous skin, so they are dropped before its window is
    // destroyed below.
    m_named.clear();
    m_namedNative.clear();
    // Emptied so that this load adds only its own texts to m_report, which itself keeps growing
    // over a test's loads.
    m_presenter.texts.clear();
    const std::string path = m_folder.Write("skin.xml", "<SKIN>" + model + content + "</SKIN>");
    m_window->DestroySystemObject();
    Orvak::SkinEngine::ISkinModelExposure* exposure = m_window->PreParse(path.c_str());
    if (exposure == nullptr)
        return false;
    // Names and objects go in after the pre-parse, which yields the exposure, and before the full
    // parse.
    for (const std::string& name : m_asked)
        exposure->AddName(name.c_str());
    if (m_beforeLoad)
        m_beforeLoad(m_window->GetSkinData().GetModel(), *exposure);
    const bool loaded = m_window->Load(*m_parent, path.c_str(), true);
    for (const std::string& text : m_presenter.texts)
        m_report += text;
    return loaded;
}

void SkinControlsTest::Picture(const std::string& name, int width, int height, uint32_t rgb)
{
    // Setting the top byte makes the colour opaque: 0x00FF00 becomes 0xFF00FF00.
    WriteFlatPng(m_folder, name, width, height, 0xFF000000u | rgb, 3);
}

void SkinControlsTest::Show()
{
    Platform::Runtime::Send<void>(m_hostWindow, Orvak::GUI::NativeSelector::Register("makeKeyAndOrderFront:"),
                                  static_cast<NativeObject*>(nullptr));
    Driver::Pump();
    Driver::DisplayAll();
}

Orvak::SkinEngine::CConstParamObject& SkinControlsTest::ConstParam(const char* id)
{
    auto* param = Orvak::SkinEngine::FindDictionaryObject<Orvak::SkinEngine::CConstParamObject>(
        m_window->GetSkinData().GetModel().GetObjects(), id, false);
    EXPECT_NE(param, nullptr) << id;
    return *param;
}

// Writable means that the object is found as a CParamObject. An id that is not in the model also
// gives false, so a test should pair this with ConstParam.
bool SkinControlsTest::IsWritable(const char* id)
{
    return Orvak::SkinEngine::FindDictionaryObject<Orvak::SkinEngine::CParamObject>(
               m_window->GetSkinData().GetModel().GetObjects(), id, false) != nullptr;
}

// A 20 by 20 widget at (5, 7) gives (15, 17). The point is worked out at the call, so ask again
// after a layout change.
Orvak::Core::C2DPoint SkinControlsTest::CentreOf(const std::string& name)
{
    Orvak::GUI::ILightWidget& widget = Named(name);
    const Orvak::Core::C2DPoint corner = widget.GetWindowPosition();
    const Orvak::Core::C2DSize size = widget.GetSize();
    return {corner.x + size.width / 2, corner.y + size.height / 2};
}

void SkinControlsTest::Press(Orvak::Core::C2DPoint at)
{
    // Presses a second apart never make a double click.
    Advance(1000);
    Driver::MouseMove(m_hostWindow, at.x, at.y);
    Driver::MouseDown(m_hostWindow, at.x, at.y);
}

void SkinControlsTest::DragTo(Orvak::Core::C2DPoint to)
{
    Driver::MouseDrag(m_hostWindow, to.x, to.y);
}

void SkinControlsTest::ReleaseAt(Orvak::Core::C2DPoint at)
{
    Driver::MouseUp(m_hostWindow, at.x, at.y);
}

// Press moves the clock on, so clicks in a row each count as a single one.
void SkinControlsTest::ClickAt(Orvak::Core::C2DPoint at)
{
    Press(at);
    ReleaseAt(at);
}
} // namespace OrvakTest
