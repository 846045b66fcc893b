#pragma once

#include "Orvak/Audio/Plugin/GUI/SettingsBindings.h"
#include "Orvak/Audio/Plugin/IPluginGUIConnections.h"
#include "Orvak/DataModel/Objects/CMultipleCaptureParamLink.h"
#include "Orvak/GUI/CWidgetEventsTarget.h"
#include "Orvak/GUI/Widgets/CScrollablePane.h"
#include "Orvak/Graphics/CSharedFont.h"

#include <memory>
#include <string>
#include <vector>

namespace Orvak::GUI
{
class CLightWidgetAdapter;
namespace LightWidgets
{
class CTextLightWidget;
}
} // namespace Orvak::GUI

namespace Orvak::DataModel::GUIWidgets
{
class CGUISysParamCheckBox;
}

namespace Orvak::Graphics
{
class IFont;
}

namespace Orvak::Layout
{
class CGroupLayoutCell;
class IGroupLayoutCell;
class CTableLayoutCell;
class ILayoutCell;
} // namespace Orvak::Layout

namespace Orvak::Audio::Plugin
{
// What the pages of the settings dialog share: a scrollable pane whose content is a tree of light
// widgets on the text background, with the page's native controls inside it, built once when the
// pane's view is created and taken down when it is destroyed. A page given a use-global flag shows it
// as a check box that disables every editing control while it is on.
//
// The records, flags and values a page edits belong to the dialog's caller and must outlive the
// page. Main thread only.
class CSettingsPane : public GUI::Widgets::CScrollablePane
{
public:
    CSettingsPane(const CSettingsPane&) = delete;
    CSettingsPane& operator=(const CSettingsPane&) = delete;
    ~CSettingsPane() override;

    GUI::IWidgetEventsTarget& GetEventsTarget() override { return m_events; }

    // Only while the view exists.
    [[nodiscard]] GUI::CLightWidgetAdapter* GetContentAdapter() const { return m_content.get(); }
    // The use-global check box, while the view exists and only when the pane has a flag.
    [[nodiscard]] DataModel::GUIWidgets::CGUISysParamCheckBox* GetUseGlobalBox() const { return m_useGlobalBox; }

protected:
    // The conventions of the table pages.
    static constexpr int kTablePageSpacing = 15;
    static constexpr int kTableHSpacing = 10;
    static constexpr int kTableVSpacing = 5;
    static constexpr int kSeparatorHeight = 5;
    static constexpr int kHorizontalLineScroll = 5;
    static constexpr int kVerticalLineScroll = 20;
    static constexpr int kFontWidth = 14;
    static constexpr int kBoldWeight = 700;

    // The flag may be null: then no control is ever disabled.
    explicit CSettingsPane(CSettingFlag* useGlobal);

    // Builds the contents; true when they could be built.
    virtual bool OnCreate() = 0;
    // Takes the contents down; the frame's own part runs in TakeDown.
    virtual void OnDestroy() { TakeDown(); }

    // ---- Building, for OnCreate.
    // Makes the content adapter and the main cell of the given spacing.
    bool OpenFrame(int spacing);
    // The reversed use-global link, enabled before anything is added to it, and with a flag its
    // source, shown by a check box with the label in a row of the main cell.
    bool AddUseGlobalRow(const char* label);
    // Creates a native widget in the content adapter; the pane owns it. Null when it cannot be made.
    template <class Widget>
    Widget* CreateWidget(std::unique_ptr<Widget> widget)
    {
        Widget* created = widget.get();
        return Adopt(std::move(widget)) ? created : nullptr;
    }
    // Disables the widget while the use-global flag is on; nothing without a flag.
    void BindEnable(Core::IEnable& widget);
    // The name a row shows for parameter `index`: a name that several parameters share (the three
    // position transforms' rows) takes " #1", " #2"... in their order, as the host's command line and
    // help name them, so that the rows can be told apart.
    [[nodiscard]] static std::string RowName(const IParamObjects& params, int index);
    // A transparent label of the root light widget, sized to its text; the pane keeps it.
    GUI::LightWidgets::CTextLightWidget& MakeLabel(const char* text, const Graphics::IFont* font = nullptr);
    // Keeps an object the pane made (a binding, a parameter) until the contents are taken down.
    template <class Object>
    Object& Keep(std::unique_ptr<Object> object)
    {
        Object& kept = *object;
        m_objects.push_back(std::move(object));
        return kept;
    }
    DataModel::Objects::CMultipleCaptureParamLink& MakeLink();
    // Cells for a native widget or a label, measured once.
    [[nodiscard]] static Layout::ILayoutCell* CellOf(GUI::CWidget& widget);
    [[nodiscard]] static Layout::ILayoutCell* CellOf(GUI::LightWidgets::CTextLightWidget& label);
    [[nodiscard]] static Layout::CGroupLayoutCell* MakeGroup(int spacing, int layoutType);
    // Adds a cell to a group, owned, aligned as given and centred the other way.
    static void AddToGroup(Layout::IGroupLayoutCell& group, Layout::ILayoutCell* cell, int hAlign, int vAlign);
    [[nodiscard]] Layout::CGroupLayoutCell& MainCell() { return *m_main; }
    // A table page: the frame opened with its "Use global setting" row and a table centred in the
    // main cell, or null when the frame could not open.
    [[nodiscard]] Layout::CTableLayoutCell* OpenTableFrame();
    // The table's label fonts: the labels' own font at the table's width, bold, and bold italic.
    struct STableFonts
    {
        Graphics::CSharedFont normal;
        Graphics::CSharedFont bold;
        Graphics::CSharedFont boldItalic;
    };
    [[nodiscard]] static STableFonts MakeTableFonts();
    // Lays the main cell out once, sizes the content adapter to it and drops the cells.
    void CloseFrame(bool scrollers);

    // ---- Taking down: cuts and deletes the links, deletes the widgets, removes the labels, then
    // deletes the kept objects, the newest first.
    void TakeDown();

    [[nodiscard]] CSettingFlag* GetUseGlobalFlag() const { return m_useGlobal; }
    [[nodiscard]] DataModel::Objects::CMultipleCaptureParamLink* GetUseGlobalLink() const { return m_useGlobalLink; }

private:
    class CEvents : public GUI::CWidgetEventsTarget
    {
    public:
        explicit CEvents(CSettingsPane& pane);
        [[nodiscard]] bool OnCreate(const GUI::IWindowCreateEvent& event) override;
        void OnDestroy(const GUI::IEvent& event) override;

    private:
        CSettingsPane& m_pane;
    };

    bool Adopt(std::unique_ptr<GUI::CWidget> widget);

    CEvents m_events;
    CSettingFlag* m_useGlobal;
    std::unique_ptr<GUI::CLightWidgetAdapter> m_content;
    std::unique_ptr<Layout::CGroupLayoutCell> m_main;
    DataModel::Objects::CMultipleCaptureParamLink* m_useGlobalLink = nullptr;
    DataModel::GUIWidgets::CGUISysParamCheckBox* m_useGlobalBox = nullptr;
    std::vector<std::unique_ptr<DataModel::Objects::CMultipleCaptureParamLink>> m_links;
    std::vector<std::unique_ptr<GUI::CWidget>> m_widgets;
    std::vector<std::unique_ptr<GUI::LightWidgets::CTextLightWidget>> m_labels;
    std::vector<std::unique_ptr<DataModel::CaptureParamSource>> m_objects;
};
} // namespace Orvak::Audio::Plugin
