#include "GUI/Mac/NativeTestSupport.h"
#include "Support/TemporaryFolder.h"

#include "Orvak/Audio/Plugin/CAutomationSetting.h"
#include "Orvak/Audio/Plugin/GUI/CAutomationSettingsPane.h"
#include "Orvak/Audio/Plugin/GUI/CGeneralSettingsPane.h"
#include "Orvak/DataModel/CCaptureText.h"
#include "Orvak/DataModel/GUIWidgets/CGUISysParamCheckBox.h"
#include "Orvak/DataModel/GUIWidgets/CGUISysParamTextEditBox.h"
#include "Orvak/GUI/Widgets/CButton.h"
#include "Orvak/GUI/Widgets/CTextEditBoxBase.h"
#include "Orvak/GUI/Widgets/NativeControlSupport.h"
#include "Platform/AppKit/Driver.h"
#include "Platform/Foundation/String.h"
#include "Platform/Foundation/Thread.h"
#include "Platform/Runtime/MessageSend.h"

#include <deque>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

using namespace Orvak::Audio::Plugin;
using Orvak::DataModel::Objects::CCaptureParam;
using Orvak::GUI::Widgets::Sel;
using Platform::AppKit::SKey;
namespace Driver = Platform::AppKit::Driver;

namespace
{
template <class Item, class Interface>
class TItems final : public Orvak::Containers::IVector<Interface>
{
public:
    explicit TItems(int count = 0) { Resize(count); }
    void Resize(int count)
    {
        items.clear();
        for (int i = 0; i < count; ++i)
            items.emplace_back();
    }
    [[nodiscard]] int GetCount() const override { return static_cast<int>(items.size()); }
    [[nodiscard]] const Interface& GetItem(int index) const override { return items[index]; }
    [[nodiscard]] Interface& GetItem(int index) override { return items[index]; }
    std::deque<Item> items;
};

// An automation setting whose events tell whether anyone still listens.
class CWatchedSetting final : public IAutomationSetting
{
public:
    class CWatchedEvent final : public Orvak::Core::CEventProvider
    {
    public:
        using CEventProvider::HasListeners;
    };

    [[nodiscard]] bool IsEnabled() const override { return m_enabled; }
    void SetEnabled(bool enabled) override
    {
        if (enabled == m_enabled)
            return;
        m_enabled = enabled;
        enabledChanged.Notify();
        changed.Notify();
    }
    Orvak::Core::IEventProvider& GetEnabledChangedEventProvider() override { return enabledChanged; }
    Orvak::Core::IEventProvider& GetChangedEventProvider() override { return changed; }

    CWatchedEvent enabledChanged;
    CWatchedEvent changed;

private:
    bool m_enabled = false;
};

using CParams = TItems<CCaptureParam, Orvak::DataModel::TICaptureObject<float, IConstParamInfo>>;
using CSettings = TItems<CAutomationSetting, IAutomationSetting>;

class SettingsPanesTest : public OrvakTest::CNativeTest
{
protected:
    void SetUp() override
    {
        CNativeTest::SetUp();
        m_window = Keep(OrvakTest::MakeKeyNativeWindow(NSMakeRect(100, 100, 700, 400), 1));
        m_parent = std::make_unique<Orvak::GUI::CCustomWidget>();
        m_parent->SetSize({700, 400});
        ASSERT_TRUE(m_parent->CreateCustomView(OrvakTest::ContentViewOf(m_window)));
    }

    void TearDown() override
    {
        m_pane.reset();
        m_parent.reset();
        CNativeTest::TearDown();
    }

    template <class Pane>
    Pane& Show(std::unique_ptr<Pane> pane)
    {
        Pane& shown = *pane;
        m_pane = std::move(pane);
        m_pane->SetSize({700, 400});
        EXPECT_TRUE(m_pane->Create(static_cast<Orvak::GUI::IWidget&>(*m_parent)));
        Driver::Pump();
        return shown;
    }

    // A click in the middle of a widget of the pane's content, as the user makes it.
    void ClickOn(Orvak::GUI::CWidget& widget)
    {
        const Orvak::Core::C2DPoint at = widget.GetPosition();
        const Orvak::Core::C2DSize size = widget.GetSize();
        const int x = at.x + size.width / 2;
        const int y = at.y + size.height / 2;
        Platform::Foundation::CThread::Main()->RunLoop().Post([this, x, y] { Driver::MouseUp(m_window, x, y); });
        Driver::MouseDown(m_window, x, y, 0, 0, 1);
    }

    void TypeInto(Orvak::GUI::Widgets::CTextEditBoxBase& box, const std::string& text)
    {
        box.SelectText();
        Driver::Type(m_window, text);
        Driver::Key(m_window, SKey::Named("Return"));
    }

    static std::string Shown(Orvak::GUI::Widgets::CTextEditBoxBase& box)
    {
        return Platform::Foundation::StringText(
            Platform::Runtime::Send<OrvakTest::NativeObject*>(box.GetNativeView(), Sel("stringValue")));
    }

    OrvakTest::NativeObject* m_window = nullptr;
    std::unique_ptr<Orvak::GUI::CCustomWidget> m_parent;
    // The records outlive the pane.
    Orvak::DataModel::CCaptureText m_path{""};
    CSettingFlag m_useGlobal{false};
    CSettingNumber m_rate{20.0};
    CParams m_params;
    CSettings m_settings;
    std::unique_ptr<CSettingsPane> m_pane;
};

using GeneralPane = SettingsPanesTest;
using AutomationPane = SettingsPanesTest;
} // namespace

TEST_F(GeneralPane, UseGlobalSkinDisablesThePathFromTheFirstShowAndUncheckingEnablesIt)
{
    Orvak::DataModel::CCaptureText& path = m_path;
    path.SetValue("skin.xml");
    CSettingFlag& useGlobal = m_useGlobal;
    useGlobal.SetValue(true);
    auto& pane = Show(std::make_unique<CGeneralSettingsPane>(&path, &useGlobal, nullptr));
    ASSERT_NE(pane.GetUseGlobalBox(), nullptr);
    EXPECT_EQ(pane.GetRefreshRateBox(), nullptr) << "preset mode has no refresh rate";
    EXPECT_TRUE(pane.GetUseGlobalBox()->IsChecked());
    EXPECT_FALSE(pane.GetPathBox()->IsEnabled());
    EXPECT_FALSE(pane.GetBrowseButton()->IsEnabled());

    ClickOn(*pane.GetUseGlobalBox());
    EXPECT_FALSE(useGlobal.GetValue());
    EXPECT_TRUE(pane.GetPathBox()->IsEnabled());
    EXPECT_TRUE(pane.GetBrowseButton()->IsEnabled());
    ClickOn(*pane.GetUseGlobalBox());
    EXPECT_TRUE(useGlobal.GetValue());
    EXPECT_FALSE(pane.GetPathBox()->IsEnabled());
    EXPECT_FALSE(pane.GetBrowseButton()->IsEnabled());
    EXPECT_STREQ(path.GetValue(), "skin.xml");
}

TEST_F(GeneralPane, GlobalModeHasNoUseGlobalBoxAndShowsTheRateInWholeHertz)
{
    struct SCase
    {
        double rate;
        const char* shown;
    };
    const SCase cases[] = {{20.0, "20"}, {33.4, "33"}, {499.6, "500"}};
    for (const SCase& c : cases)
    {
        Orvak::DataModel::CCaptureText path("");
        CSettingNumber rate(c.rate);
        auto& pane = Show(std::make_unique<CGeneralSettingsPane>(&path, nullptr, &rate));
        EXPECT_EQ(pane.GetUseGlobalBox(), nullptr);
        EXPECT_TRUE(pane.GetPathBox()->IsEnabled());
        EXPECT_TRUE(pane.GetBrowseButton()->IsEnabled());
        ASSERT_NE(pane.GetRefreshRateBox(), nullptr);
        EXPECT_EQ(Shown(*pane.GetRefreshRateBox()), c.shown) << c.rate;
        EXPECT_EQ(rate.GetValue(), c.rate) << "showing changes nothing";
        m_pane.reset();
    }
}

TEST_F(GeneralPane, EveryTypedRateEndsWithinItsRange)
{
    struct SCase
    {
        const char* typed;
        double stored;
    };
    const SCase cases[] = {{"1000", 500.0}, {"0", 1.0}, {"-40", 1.0}, {"abc", 20.0}, {"", 20.0}, {"1e9", 500.0},
                           {"42.5 Hz", 42.5}};
    Orvak::DataModel::CCaptureText& path = m_path;
    CSettingNumber& rate = m_rate;
    auto& pane = Show(std::make_unique<CGeneralSettingsPane>(&path, nullptr, &rate));
    for (const SCase& c : cases)
    {
        rate.SetValue(20.0);
        TypeInto(*pane.GetRefreshRateBox(), c.typed);
        EXPECT_DOUBLE_EQ(rate.GetValue(), c.stored) << c.typed;
        EXPECT_GE(rate.GetValue(), 1.0);
        EXPECT_LE(rate.GetValue(), 500.0);
    }
    TypeInto(*pane.GetPathBox(), "-1 not a path");
    EXPECT_STREQ(path.GetValue(), "-1 not a path") << "the path is stored as typed";
}

TEST_F(GeneralPane, BrowseReplacesThePathOnlyWithAChosenFile)
{
    OrvakTest::CTemporaryFolder folder;
    const std::string existing = folder.Path() + "/current.xml";
    std::ofstream(existing) << "<SKIN/>";
    Orvak::DataModel::CCaptureText& path = m_path;
    path.SetValue(existing.c_str());
    auto& pane = Show(std::make_unique<CGeneralSettingsPane>(&path, nullptr, nullptr));

    Driver::SetPanelResponder([](const Platform::AppKit::SPanelRequest&) { return std::optional<std::string>(); });
    ClickOn(*pane.GetBrowseButton());
    ASSERT_EQ(Driver::Panels().size(), 1u);
    EXPECT_EQ(Driver::Panels().back().file, "current.xml") << "the panel opens on the current skin";
    EXPECT_EQ(Driver::Panels().back().folder, folder.Path() + "/");
    EXPECT_EQ(Driver::Panels().back().types, std::vector<std::string>{"xml"});
    EXPECT_EQ(path.GetValue(), existing) << "cancelled";

    Driver::SetPanelResponder([](const Platform::AppKit::SPanelRequest&) {
        return std::optional<std::string>("/elsewhere/other.xml");
    });
    ClickOn(*pane.GetBrowseButton());
    EXPECT_STREQ(path.GetValue(), "/elsewhere/other.xml");
    EXPECT_EQ(Shown(*pane.GetPathBox()), "/elsewhere/other.xml");

    // The file named now does not exist: the panel is not pointed at it.
    ClickOn(*pane.GetBrowseButton());
    ASSERT_EQ(Driver::Panels().size(), 3u);
    EXPECT_EQ(Driver::Panels().back().file, "");
}

TEST_F(AutomationPane, OpeningChangesNothingAndAllParametersWritesOnlyWhenClicked)
{
    CParams& params = m_params;
    CSettings& settings = m_settings;
    params.Resize(4);
    settings.Resize(4);
    const bool stored[] = {true, false, true, false};
    for (int i = 0; i < 4; ++i)
        settings.items[i].SetEnabled(stored[i]);
    auto& pane = Show(std::make_unique<CAutomationSettingsPane>(params, settings, nullptr));
    ASSERT_EQ(pane.GetRowBoxes().size(), 4u);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(settings.items[i].IsEnabled(), stored[i]) << i;
        EXPECT_EQ(pane.GetRowBoxes()[i]->IsChecked(), stored[i]) << i;
        EXPECT_TRUE(pane.GetRowBoxes()[i]->IsEnabled());
    }
    EXPECT_FALSE(pane.GetAllParametersBox()->IsChecked());

    ClickOn(*pane.GetAllParametersBox());
    ClickOn(*pane.GetRowBoxes()[2]);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(settings.items[i].IsEnabled(), i != 2) << i;
    EXPECT_TRUE(pane.GetAllParametersBox()->IsChecked());
    EXPECT_FALSE(pane.GetRowBoxes()[2]->IsChecked());

    ClickOn(*pane.GetAllParametersBox());
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_FALSE(settings.items[i].IsEnabled()) << i;
        EXPECT_FALSE(pane.GetRowBoxes()[i]->IsChecked()) << i;
    }
}

TEST_F(AutomationPane, UseGlobalSettingDisablesEveryControl)
{
    CParams& params = m_params;
    CSettings& settings = m_settings;
    params.Resize(3);
    settings.Resize(3);
    CSettingFlag& useGlobal = m_useGlobal;
    useGlobal.SetValue(true);
    auto& pane = Show(std::make_unique<CAutomationSettingsPane>(params, settings, &useGlobal));
    ASSERT_NE(pane.GetUseGlobalBox(), nullptr);
    EXPECT_FALSE(pane.GetAllParametersBox()->IsEnabled());
    for (auto* box : pane.GetRowBoxes())
        EXPECT_FALSE(box->IsEnabled());
    EXPECT_TRUE(pane.GetUseGlobalBox()->IsEnabled());

    ClickOn(*pane.GetUseGlobalBox());
    EXPECT_TRUE(pane.GetAllParametersBox()->IsEnabled());
    for (auto* box : pane.GetRowBoxes())
        EXPECT_TRUE(box->IsEnabled());
}

TEST_F(AutomationPane, RowsFollowTheSmallerCount)
{
    struct SCase
    {
        int settings;
        int params;
    };
    const SCase cases[] = {{3, 2}, {2, 3}, {0, 2}, {2, 0}};
    for (const SCase& c : cases)
    {
        CParams params(c.params);
        CSettings settings(c.settings);
        auto& pane = Show(std::make_unique<CAutomationSettingsPane>(params, settings, nullptr));
        EXPECT_EQ(static_cast<int>(pane.GetRowBoxes().size()), std::min(c.settings, c.params))
            << c.settings << " settings, " << c.params << " parameters";
        m_pane.reset();
    }
}

TEST_F(AutomationPane, ADestroyedPaneLeavesNoListenerBehind)
{
    CParams params(2);
    TItems<CWatchedSetting, IAutomationSetting> settings(2);
    CSettingFlag useGlobal(false);
    for (bool closeViewFirst : {true, false})
    {
        auto& pane = Show(std::make_unique<CAutomationSettingsPane>(params, settings, &useGlobal));
        ClickOn(*pane.GetAllParametersBox());
        ClickOn(*pane.GetRowBoxes()[1]);
        ASSERT_TRUE(settings.items[0].IsEnabled());
        ASSERT_FALSE(settings.items[1].IsEnabled());
        if (closeViewFirst)
            m_pane->DestroySystemObject();
        m_pane.reset();
        for (auto& setting : settings.items)
        {
            EXPECT_FALSE(setting.enabledChanged.HasListeners()) << closeViewFirst;
            EXPECT_FALSE(setting.changed.HasListeners()) << closeViewFirst;
        }
        // Changes after the pane went reach nothing of it (a listener left behind would run in freed
        // memory).
        useGlobal.SetValue(true);
        useGlobal.SetValue(false);
        for (auto& setting : settings.items)
            setting.SetEnabled(!setting.IsEnabled());
    }
}
