/*
 * Provides the frame, controls and bindings that a settings page is built from, and takes them
 * down in a fixed order. After the inherited create handler succeeds, CEvents calls the page's
 * OnCreate, which opens the frame, adds rows and closes the frame. Layout cells live only between
 * OpenFrame and CloseFrame, while links, widgets, labels and bindings stay until TakeDown. The
 * use-global link ties one flag to the enabled state of the controls passed to BindEnable.
 */
#include "Orvak/Audio/Plugin/GUI/CSettingsPane.h"

#include "Orvak/Core/Align.h"
#include "Orvak/DataModel/GUIWidgets/CGUISysParamCheckBox.h"
#include "Orvak/GUI/CLightWidgetLayoutCell.h"
#include "Orvak/GUI/CWidgetLayoutCell.h"
#include "Orvak/GUI/LightWidgets/CGraphicsLightWidget.h"
#include "Orvak/GUI/LightWidgets/CLightWidgetAdapter.h"
#include "Orvak/GUI/LightWidgets/CTextLightWidget.h"
#include "Orvak/GUI/Mac/PlatformForwarders.h"
#include "Orvak/Graphics/CColorDrawer.h"
#include "Orvak/Graphics/CFontManager.h"
#include "Orvak/Layout/CGroupLayoutCell.h"
#include "Orvak/Layout/IGroupLayoutCell.h"
#include "Orvak/Layout/CLayoutOptions.h"
#include "Orvak/Layout/CTableLayoutCell.h"

namespace Orvak::Audio::Plugin
{
using Core::Align::kHCenter;
using Core::Align::kLeft;
using Core::Align::kVCenter;
using DataModel::Objects::CMultipleCaptureParamLink;
using GUI::LightWidgets::CTextLightWidget;

namespace
{
constexpr int kMainHMargin = 15;
constexpr int kMainVMargin = 5;
constexpr int kRowSpacing = 5;
constexpr int kTextBackgroundColor = 2;
} // namespace

// As the virtual GetEventsTarget returns m_events itself, the scrollable pane's own target is
// asked for by its qualified name.
CSettingsPane::CEvents::CEvents(CSettingsPane& pane)
    : CWidgetEventsTarget(&pane.CScrollablePane::GetEventsTarget()), m_pane(pane)
{
}

bool CSettingsPane::CEvents::OnCreate(const GUI::IWindowCreateEvent& event)
{
    // The inherited handler goes first because the page's OnCreate creates child widgets inside
    // this pane. On destruction the order is the reverse.
    if (!CWidgetEventsTarget::OnCreate(event))
        return false;
    return m_pane.OnCreate();
}

void CSettingsPane::CEvents::OnDestroy(const GUI::IEvent& event)
{
    m_pane.OnDestroy();
    CWidgetEventsTarget::OnDestroy(event);
}

CSettingsPane::CSettingsPane(CSettingFlag* useGlobal) : m_events(*this), m_useGlobal(useGlobal) {}

CSettingsPane::~CSettingsPane()
{
    // The scrollable pane is made to let go of the content before m_content is deleted. TakeDown
    // comes in between because it still needs the root light widget to remove the labels.
    SetContentWidget(nullptr, 0);
    TakeDown();
    m_content.reset();
}

bool CSettingsPane::OpenFrame(int spacing)
{
    auto* background = new Graphics::CColorDrawer(GUI::GetSystemColor(kTextBackgroundColor), false);
    m_content = std::make_unique<GUI::CLightWidgetAdapter>(new GUI::LightWidgets::CGraphicsLightWidget(background, 1), 1);
    if (!m_content->Create(static_cast<GUI::IWidget&>(*this)))
        return false;
    SetContentWidget(m_content.get(), 0);
    // MainCell dereferences this pointer, so rows can be added only from here until CloseFrame
    // resets it.
    m_main = std::make_unique<Layout::CGroupLayoutCell>(-1, -1, kMainHMargin, kMainVMargin, spacing,
                                                        Layout::kColumnLayout);
    return true;
}

bool CSettingsPane::AddUseGlobalRow(const char* label)
{
    // Enabled and reversed before anything is added, so that each target added takes the opposite
    // of the flag at once; without a source the link writes nothing and every control stays enabled.
    CMultipleCaptureParamLink& link = MakeLink();
    link.SetEnabled(true);
    link.SetReversed(true);
    m_useGlobalLink = &link;
    if (m_useGlobal == nullptr)
        return true;
    CFlagBinding& binding = Keep(BindFlag(*m_useGlobal));
    link.AddSource(&binding);
    auto* box = CreateWidget(std::make_unique<DataModel::GUIWidgets::CGUISysParamCheckBox>(binding));
    if (box == nullptr)
        return false;
    m_useGlobalBox = box;
    Layout::CGroupLayoutCell* row = MakeGroup(kRowSpacing, Layout::kRowLayout);
    AddToGroup(*row, CellOf(*box), kHCenter, kVCenter);
    AddToGroup(*row, CellOf(MakeLabel(label)), kHCenter, kVCenter);
    AddToGroup(*m_main, row, kLeft, kVCenter);
    return true;
}

bool CSettingsPane::Adopt(std::unique_ptr<GUI::CWidget> widget)
{
    // On failure the widget is deleted when this method returns, and CreateWidget gives its caller
    // null instead of the stale pointer.
    if (!widget->Create(static_cast<GUI::IWidget&>(*m_content)))
        return false;
    m_widgets.push_back(std::move(widget));
    return true;
}

void CSettingsPane::BindEnable(Core::IEnable& widget)
{
    // A control bound before AddUseGlobalRow has made the link is silently left out, so that row
    // must come first. The check box itself is not bound here, or switching the flag on would
    // disable the only way to switch it off.
    if (m_useGlobal == nullptr || m_useGlobalLink == nullptr)
        return;
    m_useGlobalLink->AddTarget(&Keep(BindEnabled(widget)));
}

// Counts the parameters with the same name over the whole list, and separately those up to index.
// If three share "Position Amount ", the second gives occurrence 2 of 3 and becomes "Position
// Amount #2". A unique name is returned unchanged, trailing blank included, and a null name counts
// as an empty one.
std::string CSettingsPane::RowName(const IParamObjects& params, int index)
{
    const auto nameOf = [&params](int i) {
        const char* name = params.GetItem(i).GetInfo().GetName();
        return std::string(name != nullptr ? name : "");
    };
    const std::string name = nameOf(index);
    int occurrence = 0;
    int occurrences = 0;
    for (int i = 0; i < params.GetCount(); ++i)
    {
        if (nameOf(i) != name)
            continue;
        ++occurrences;
        if (i <= index)
            ++occurrence;
    }
    if (occurrences < 2)
        return name;
    // Some names end in a blank ("Position Amount "): the number follows the last word.
    std::string numbered = name;
    while (!numbered.empty() && numbered.back() == ' ')
        numbered.pop_back();
    return numbered + " #" + std::to_string(occurrence);
}

CTextLightWidget& CSettingsPane::MakeLabel(const char* text, const Graphics::IFont* font)
{
    auto label = std::make_unique<CTextLightWidget>(true);
    if (font != nullptr)
        label->GetTextDrawer().SetFont(*font);
    label->GetText().SetValue(text);
    m_content->GetRootLightWidget()->AddChild(*label, 0);
    m_labels.push_back(std::move(label));
    // The reference stays valid as more labels are added, since the vector moves only the
    // pointers.
    return *m_labels.back();
}

CMultipleCaptureParamLink& CSettingsPane::MakeLink()
{
    m_links.push_back(std::make_unique<CMultipleCaptureParamLink>());
    return *m_links.back();
}

Layout::ILayoutCell* CSettingsPane::CellOf(GUI::CWidget& widget)
{
    return new GUI::CWidgetLayoutCell(&widget, 0, 0, 0, Layout::kColumnLayout);
}

Layout::ILayoutCell* CSettingsPane::CellOf(CTextLightWidget& label)
{
    return new GUI::CLightWidgetLayoutCell(&label, 0, 0, 0, Layout::kColumnLayout);
}

Layout::CGroupLayoutCell* CSettingsPane::MakeGroup(int spacing, int layoutType)
{
    return new Layout::CGroupLayoutCell(-1, -1, 0, 0, spacing, layoutType);
}

void CSettingsPane::AddToGroup(Layout::IGroupLayoutCell& group, Layout::ILayoutCell* cell, int hAlign, int vAlign)
{
    Layout::CLayoutOptions options;
    options.SetHAlign(hAlign);
    options.SetVAlign(vAlign);
    group.AddCell(cell, options, true);
}

void CSettingsPane::CloseFrame(bool scrollers)
{
    m_main->Relayout();
    // The background graphic and the adapter take the same size, so the background covers the
    // whole laid-out area.
    m_content->GetRootLightWidget()->GetGraphics().SetSize(m_main->GetSize());
    m_content->SetSize(m_main->GetSize());
    m_main.reset();
    if (!scrollers)
        return;
    SetHasVerticalScroller(true);
    SetHasHorizontalScroller(true);
}

void CSettingsPane::TakeDown()
{
    // The layout cells refer to the widgets and labels, so they go first. They are still here only
    // when OnCreate stopped before CloseFrame.
    m_main.reset();
    // Links hold plain pointers to bindings in m_objects, so all are cut and deleted while those
    // bindings still exist.
    for (auto& link : m_links)
        link->Disconnect();
    m_links.clear();
    m_useGlobalLink = nullptr;
    m_useGlobalBox = nullptr;
    // Controls such as the check box are built on a binding, so they are deleted before m_objects
    // is emptied.
    m_widgets.clear();
    if (m_content != nullptr)
    {
        GUI::ILightWidget* root = m_content->GetRootLightWidget();
        // The root holds the labels as children but the pane owns them, so each is removed from
        // the root before it is deleted.
        for (auto& label : m_labels)
            root->RemoveChild(*label);
    }
    m_labels.clear();
    // Newest first: a binding goes before the parameter of the pane that it wraps.
    while (!m_objects.empty())
        m_objects.pop_back();
}
Layout::CTableLayoutCell* CSettingsPane::OpenTableFrame()
{
    if (!OpenFrame(kTablePageSpacing) || !AddUseGlobalRow("Use global setting"))
        return nullptr;
    auto* table = new Layout::CTableLayoutCell(-1, -1, 0, 0, kTableHSpacing, kTableVSpacing);
    AddToGroup(MainCell(), table, kHCenter, kVCenter);
    // The main cell owns the table, so the pointer returned is good only until CloseFrame drops
    // the cells.
    return table;
}

CSettingsPane::STableFonts CSettingsPane::MakeTableFonts()
{
    GUI::LightWidgets::CTextLightWidget probe(true);
    Graphics::CSharedFont normal(&Graphics::CFontManager::GetInstance(), probe.GetTextDrawer().GetFont());
    normal.SetWidth(kFontWidth);
    // Each font is copied from the one before and adds one change, so the width reaches all three
    // and the weight reaches both bold ones.
    Graphics::CSharedFont bold(normal);
    bold.SetWeight(kBoldWeight);
    Graphics::CSharedFont boldItalic(bold);
    boldItalic.SetItalic(true);
    return {normal, bold, boldItalic};
}
} // namespace Orvak::Audio::Plugin
