/*
 * Builds a page of rows for choosing the skin file and, depending on what the constructor was
 * given, for the global skin flag and the refresh rate. The edit box works directly on the
 * caller's path text, and the file dialog writes into that same text, so typing and browsing end
 * in one place. The rate goes through a kept binding instead. The button's click reaches OnBrowse
 * through a command that is a member of the pane, which is why it is unhooked before the view is
 * taken down.
 */
#include "Orvak/Audio/Plugin/GUI/CGeneralSettingsPane.h"

#include "Orvak/Core/Align.h"
#include "Orvak/DataModel/CCaptureText.h"
#include "Orvak/DataModel/GUIWidgets/CGUISysParamTextEditBox.h"
#include "Orvak/GUI/Dialogs/CFileOpenDialog.h"
#include "Orvak/GUI/Widgets/CButton.h"
#include "Orvak/GUI/Widgets/CTextEditBoxBase.h"
#include "Orvak/Layout/CGroupLayoutCell.h"
#include "Orvak/System/CFilePath.h"

namespace Orvak::Audio::Plugin
{
using Core::Align::kHCenter;
using Core::Align::kLeft;
using Core::Align::kVCenter;

namespace
{
constexpr int kGeneralPageSpacing = 5;
constexpr int kPathRowSpacing = 10;
constexpr int kRateRowSpacing = 5;
constexpr Core::C2DSize kPathBoxSize{450, 20};
constexpr int kRateBoxWidth = 35;
} // namespace

CGeneralSettingsPane::CGeneralSettingsPane(DataModel::CCaptureText* skinPath, CSettingFlag* useGlobalSkin,
                                           CSettingNumber* refreshRate)
    : CSettingsPane(useGlobalSkin), m_skinPath(skinPath), m_refreshRate(refreshRate)
{
}

CGeneralSettingsPane::~CGeneralSettingsPane()
{
    // The base destructor can no longer reach this override, so the button's listener is removed
    // here while the command still exists.
    OnDestroy();
}

bool CGeneralSettingsPane::OnCreate()
{
    if (!OpenFrame(kGeneralPageSpacing))
        return false;
    if (GetUseGlobalFlag() != nullptr && !AddUseGlobalRow("Use global skin"))
        return false;
    if (!AddPathRows() || !AddRefreshRateRow())
        return false;
    CloseFrame(false);
    return true;
}

bool CGeneralSettingsPane::AddPathRows()
{
    // An empty cell: one more spacing above the path.
    AddToGroup(MainCell(), MakeGroup(0, Layout::kColumnLayout), kHCenter, kVCenter);
    AddToGroup(MainCell(), CellOf(MakeLabel("Skin file path:")), kLeft, kVCenter);

    // The path is dereferenced without a test, here and in OnBrowse, so the pane needs a path that
    // is not null.
    m_pathBox = CreateWidget(std::make_unique<GUI::Widgets::CTextEditBoxBase>(*m_skinPath));
    if (m_pathBox == nullptr)
        return false;
    m_pathBox->SetSize(kPathBoxSize);
    m_pathBox->Invalidate();
    BindEnable(*m_pathBox);

    m_browse = CreateWidget(std::make_unique<GUI::Widgets::CButton>());
    if (m_browse == nullptr)
        return false;
    m_browse->SetTitle("Browse...");
    m_browse->Invalidate();
    BindEnable(*m_browse);
    m_browse->GetClickedEventProvider().AddListener(m_browseCommand);

    Layout::CGroupLayoutCell* row = MakeGroup(kPathRowSpacing, Layout::kRowLayout);
    AddToGroup(*row, CellOf(*m_pathBox), kHCenter, kVCenter);
    AddToGroup(*row, CellOf(*m_browse), kHCenter, kVCenter);
    AddToGroup(MainCell(), row, kLeft, kVCenter);
    return true;
}

bool CGeneralSettingsPane::AddRefreshRateRow()
{
    // No rate is a valid case and not a failure: returning false here would make OnCreate fail in
    // preset mode.
    if (m_refreshRate == nullptr)
        return true;
    CNumberBinding& rate = Keep(BindRefreshRate(*m_refreshRate));
    m_rateBox = CreateWidget(std::make_unique<DataModel::GUIWidgets::CGUISysParamTextEditBox>(rate));
    if (m_rateBox == nullptr)
        return false;
    DataModel::Objects::CParamDataToText& format = m_rateBox->GetControl().GetFormatter();
    // No decimals are shown: a rate of 30 reads "30" and not "30.000000".
    format.SetFormat("%.0f");
    format.SetContent("{value}");
    // Only the width is set; the height stays what the box already has.
    m_rateBox->SetSize({kRateBoxWidth, m_rateBox->GetSize().height});
    m_rateBox->Invalidate();
    BindEnable(*m_rateBox);

    Layout::CGroupLayoutCell* row = MakeGroup(kRateRowSpacing, Layout::kRowLayout);
    AddToGroup(*row, CellOf(MakeLabel("Output data refresh rate:")), kHCenter, kVCenter);
    AddToGroup(*row, CellOf(*m_rateBox), kHCenter, kVCenter);
    AddToGroup(*row, CellOf(MakeLabel("Hz")), kHCenter, kVCenter);
    AddToGroup(MainCell(), row, kLeft, kVCenter);
    return true;
}

void CGeneralSettingsPane::OnDestroy()
{
    // The test covers a page whose creation stopped before the button was made, and a second run
    // from the destructor after the pointer was cleared.
    if (m_browse != nullptr)
        m_browse->GetClickedEventProvider().RemoveListener(m_browseCommand);
    m_pathBox = nullptr;
    m_browse = nullptr;
    m_rateBox = nullptr;
    TakeDown();
}

void CGeneralSettingsPane::OnBrowse()
{
    GUI::Dialogs::CFileOpenDialog dialog;
    dialog.AddFileType("Skin Files (*.xml)", "xml");
    // The panel opens on the current skin only when that file is there; otherwise where it likes.
    const char* current = m_skinPath->GetValue();
    // The order matters: null and empty are ruled out before the path is looked up on disk.
    if (current != nullptr && *current != '\0' && System::CFilePath::Exists(current))
        dialog.SetInitialFile(current);
    // Starts as null so that the delete[] below is harmless when the dialog hands nothing back; a
    // name it does hand back belongs to this method and is freed after being set.
    char* chosen = nullptr;
    // Over the settings dialog that shows the pane.
    if (dialog.Show(this, chosen) && chosen != nullptr)
        m_skinPath->SetValue(chosen);
    delete[] chosen;
}
} // namespace Orvak::Audio::Plugin
