/*
 * Builds a table page that pairs each parameter with the setting of the same index and gives each
 * pair a check box. Creation goes from top to bottom: headings, the "All Parameters" row, then the
 * rows, whose boxes edit bindings over the settings. Those same bindings are the targets of one
 * link fed by the top box, so it has to exist before the first row is made. The pane holds plain
 * pointers to its boxes, and destruction clears them before the base class takes the view down.
 */
#include "Orvak/Audio/Plugin/GUI/CAutomationSettingsPane.h"

#include "Orvak/Core/Align.h"
#include "Orvak/DataModel/GUIWidgets/CGUISysParamCheckBox.h"
#include "Orvak/GUI/LightWidgets/CTextLightWidget.h"
#include "Orvak/Graphics/CFontManager.h"
#include "Orvak/Graphics/CSharedFont.h"
#include "Orvak/Layout/CGroupLayoutCell.h"
#include "Orvak/Layout/CTableLayoutCell.h"

#include <algorithm>

namespace Orvak::Audio::Plugin
{
using Core::Align::kHCenter;
using Core::Align::kLeft;
using Core::Align::kTop;
using Core::Align::kVCenter;
using DataModel::GUIWidgets::CGUISysParamCheckBox;

CAutomationSettingsPane::CAutomationSettingsPane(const IParamObjects& params, IAutomationSettings& settings,
                                                 CSettingFlag* useGlobal)
    : CSettingsPane(useGlobal), m_params(params), m_settings(settings)
{
    SetHorizontalLineScroll(kHorizontalLineScroll);
    SetVerticalLineScroll(kVerticalLineScroll);
}

CAutomationSettingsPane::~CAutomationSettingsPane()
{
    // Called here because the base destructor can no longer reach this override, and the box list
    // must still exist when it runs.
    OnDestroy();
}

int CAutomationSettingsPane::RowCount() const
{
    // With 5 parameters and 3 settings this gives 3, so no index runs past the shorter list; a
    // negative count gives 0 rows.
    return std::max(0, std::min(m_params.GetCount(), m_settings.GetCount()));
}

bool CAutomationSettingsPane::OnCreate()
{
    Layout::CTableLayoutCell* const table = OpenTableFrame();
    if (table == nullptr)
        return false;
    // The fonts live until the end of the building; each label keeps a copy.
    STableFonts fonts = MakeTableFonts();
    Graphics::CSharedFont& normal = fonts.normal;
    Graphics::CSharedFont& bold = fonts.bold;
    Graphics::CSharedFont& boldItalic = fonts.boldItalic;

    table->AddRow({});
    AddToGroup(*table, CellOf(MakeLabel("Parameter Name", &bold)), kHCenter, kTop);
    AddToGroup(*table, MakeGroup(0, Layout::kColumnLayout), kHCenter, kTop);
    Layout::CGroupLayoutCell* title = MakeGroup(0, Layout::kColumnLayout);
    AddToGroup(*title, CellOf(MakeLabel("Enable", &bold)), kHCenter, kVCenter);
    AddToGroup(*title, CellOf(MakeLabel("Automation", &bold)), kHCenter, kVCenter);
    AddToGroup(*table, title, kHCenter, kTop);
    table->AddRow({});

    // The "All Parameters" box drives every row only once it is clicked: the link writes on changes
    // of its source alone, never while it is being built.
    auto& all = Keep(std::make_unique<DataModel::Objects::CCaptureParam>());
    all.GetInfo() = MakeSettingInfo(DataModel::Objects::kParamTypeBoolean, 0.0f, 1.0f, 0.0f);
    DataModel::Objects::CMultipleCaptureParamLink& allLink = MakeLink();
    allLink.SetModifyOnly(true);
    allLink.SetEnabled(true);
    allLink.AddSource(&all);
    m_allBox = CreateWidget(std::make_unique<CGUISysParamCheckBox>(all));
    if (m_allBox == nullptr)
        return false;
    BindEnable(*m_allBox);
    table->AddRow({});
    AddToGroup(*table, CellOf(MakeLabel("All Parameters ", &boldItalic)), kLeft, kVCenter);
    AddToGroup(*table, MakeGroup(0, Layout::kColumnLayout), kHCenter, kVCenter);
    AddToGroup(*table, CellOf(*m_allBox), kHCenter, kVCenter);
    table->AddRow({-1.0f, kSeparatorHeight});

    for (int i = 0; i < RowCount(); ++i)
    {
        auto& enabled = Keep(BindEnabled(m_settings.GetItem(i)));
        // The link and the row's box work on the same binding, so a click on "All Parameters" goes
        // the same way to the setting as a click on the row.
        allLink.AddTarget(&enabled);
        auto* box = CreateWidget(std::make_unique<CGUISysParamCheckBox>(enabled));
        // A failure leaves the rows made so far in m_rowBoxes; OnDestroy clears them, at the
        // latest from the destructor.
        if (box == nullptr)
            return false;
        BindEnable(*box);
        m_rowBoxes.push_back(box);
        table->AddRow({});
        AddToGroup(*table, CellOf(MakeLabel(RowName(m_params, i).c_str(), &normal)), kLeft, kVCenter);
        AddToGroup(*table, MakeGroup(0, Layout::kColumnLayout), kHCenter, kVCenter);
        AddToGroup(*table, CellOf(*box), kHCenter, kVCenter);
    }
    CloseFrame(true);
    return true;
}

void CAutomationSettingsPane::OnDestroy()
{
    // Cleared first, so that the getters answer null and an empty list by the time TakeDown runs.
    m_allBox = nullptr;
    m_rowBoxes.clear();
    TakeDown();
}
} // namespace Orvak::Audio::Plugin
