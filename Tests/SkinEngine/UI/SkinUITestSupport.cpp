/*
 * Lets a test load a skin from text into a native window and see what it made. SetUp builds the
 * host window, the parent widget in its content view and the skin window; LoadSkin writes the text
 * to a file and loads it from there. While the skin is read, the commands registered by
 * CTestElements make widgets that write to the shared log, and captures that the test can hold and
 * release. Time moves only through Advance, and queued work runs when Turn is called.
 */
#include "SkinEngine/UI/SkinUITestSupport.h"

#include "Orvak/Containers/CNamedAttributes.h"
#include "Orvak/GUI/LightWidgets/CLightWidget.h"
#include "Orvak/Layout/CLayoutCell.h"
#include "Orvak/SkinEngine/Model/FindDictionaryObject.h"
#include "Orvak/SkinEngine/UI/CSkinUIElementsHandler.h"
#include "Platform/Foundation/Thread.h"

namespace OrvakTest
{
using Orvak::Containers::CNamedAttributes;
using Orvak::Containers::IConstNamedAttributes;
using Orvak::SkinEngine::CSkinUIElementsHandler;

namespace
{
class COpenCommand : public Orvak::SkinEngine::CSkinParser::CStartHandler
{
public:
    // The handler is kept by reference, so it has to outlive the command.
    COpenCommand(CSkinUIElementsHandler& handler, CTestElements::Open open) : m_handler(handler), m_open(std::move(open)) {}
    bool Execute(const IConstNamedAttributes& attributes) override { return m_open(m_handler, attributes); }

private:
    CSkinUIElementsHandler& m_handler;
    CTestElements::Open m_open;
};

std::string NameOf(const IConstNamedAttributes& attributes)
{
    // A null value becomes an empty name, since a std::string cannot be built from null. Two HOLD
    // elements without a name therefore share one capture.
    const char* name = attributes.GetValue("name");
    return name != nullptr ? name : "";
}
} // namespace

bool CSkinTestWidget::CreateNativeView(Orvak::GUI::IWidget& parent)
{
    // Logged before the base call, so the entry is there even if the native view is not created.
    m_log.push_back(m_name);
    return CCustomWidget::CreateNativeView(parent);
}

void CSkinTestWidget::PlaceAbove(Orvak::GUI::IWidget& sibling)
{
    // A sibling of another class has no name to log: B placed above it reads "B>?".
    const auto* other = dynamic_cast<CSkinTestWidget*>(&sibling);
    m_log.push_back(m_name + ">" + (other != nullptr ? other->Name() : "?"));
    CCustomWidget::PlaceAbove(sibling);
}

void CFakeCapture::Capture()
{
    // The state changes before the event, so a listener that asks IsCaptured already gets the new
    // answer.
    m_held = true;
    m_captured.Notify();
}

void CFakeCapture::Release()
{
    m_held = false;
    m_released.Notify();
}

void CTestElements::RegisterElements(CSkinUIElementsHandler& handler)
{
    handler.RegisterElementOpen("IMAGE", new COpenCommand(handler, [this](CSkinUIElementsHandler& h,
                                                                          const IConstNamedAttributes& attributes) {
        auto* widget = new CSkinTestWidget(NameOf(attributes), log);
        widget->SetSize({10, 10});
        h.GetSkinData().AddWidget(widget);
        h.QueueOpenWidget(*widget);
        h.PushOpenWidget(widget, nullptr);
        h.PushStyle(nullptr, 0);
        // The failure comes last: with fail="true" the widget is already in the skin data and
        // pushed as the open one when the element reports false.
        return !CNamedAttributes::ValueEquals(attributes, "fail", "true");
    }));
    handler.RegisterElementOpen("HOLD", new COpenCommand(handler, [this](CSkinUIElementsHandler& h,
                                                                         const IConstNamedAttributes& attributes) {
        // The address stays good while other names are added, because a std::map does not move its
        // elements.
        h.GetSkinData().AddCapture(&Capture(NameOf(attributes)));
        return true;
    }));
    // An open added with Also after this has run does not reach this handler.
    for (const auto& [element, open] : m_more)
        handler.RegisterElementOpen(element.c_str(), new COpenCommand(handler, open));
}

void SkinWindowTest::SetUp()
{
    CNativeTest::SetUp();
    m_hostWindow = Keep(MakeNativeWindow(NSMakeRect(0, 0, 300, 200), 0));
    m_parent = std::make_unique<Orvak::GUI::CIsolationWidget>();
    m_parent->SetSize({300, 200});
    // A failure here leaves m_window null; TearDown still runs and copes with that.
    ASSERT_TRUE(Orvak::GUI::CIsolationWidget::CreateInNativeView(*m_parent, ContentViewOf(m_hostWindow)));
    Orvak::SkinEngine::SetParsingReportPresenter(&m_presenter);
    m_window = std::make_unique<Orvak::SkinEngine::CGUISkinWindow>();
    m_window->SetElementsExtension(&m_elements);
}

void SkinWindowTest::TearDown()
{
    // The skin window goes before the parent it was loaded into. The presenter is a member of the
    // fixture, so its pointer is withdrawn before the fixture ends.
    m_window.reset();
    m_parent.reset();
    Turn();
    Orvak::SkinEngine::SetParsingReportPresenter(nullptr);
    CNativeTest::TearDown();
}

bool SkinWindowTest::LoadSkin(const std::string& name, const std::string& text)
{
    const std::string path = m_folder.Write(name, text);
    m_window->DestroySystemObject();
    if (m_window->PreParse(path.c_str()) == nullptr)
        return false;
    return m_window->Load(*m_parent, path.c_str(), true);
}

void SkinWindowTest::Turn()
{
    Platform::Foundation::CThread::Current()->RunLoop().RunOnce(0);
}

void SkinWindowTest::Advance(int ms)
{
    m_clock.Advance(static_cast<uint64_t>(ms) * kNsPerMs);
    Turn();
}

Orvak::SkinEngine::CParamObject& SkinWindowTest::Param(const char* id)
{
    auto* param = Orvak::SkinEngine::FindDictionaryObject<Orvak::SkinEngine::CParamObject>(
        m_window->GetSkinData().GetModel().GetObjects(), id, false);
    EXPECT_NE(param, nullptr) << id;
    return *param;
}

std::string SkinWithParam(const std::string& elements, const std::string& skinAttributes)
{
    // The raw string starts with the ">" that ends the SKIN tag, so skinAttributes land inside
    // that tag.
    return "<SKIN " + skinAttributes + R"(><PARAM id="p" max="10"/><PERSISTENT_PARAMS param_ids="p"/>)" +
           elements + "</SKIN>";
}

uint64_t LayoutWork()
{
    // Both counts are running totals: take the difference of two calls to measure one step.
    return Orvak::Layout::CLayoutCell::GetVisitCount() + Orvak::GUI::CLightWidget::GetSiblingVisitCount();
}
} // namespace OrvakTest
