#pragma once

#include "Orvak/Audio/Plugin/GUI/CSettingsPane.h"
#include "Orvak/Core/TCommand.h"

namespace Orvak::DataModel
{
class CCaptureText;
namespace GUIWidgets
{
class CGUISysParamTextEditBox;
}
} // namespace Orvak::DataModel

namespace Orvak::GUI::Widgets
{
class CButton;
class CTextEditBoxBase;
} // namespace Orvak::GUI::Widgets

namespace Orvak::Audio::Plugin
{
// The "General" page of the settings dialog: the skin file, typed or chosen with "Browse...", and in
// preset mode whether the instance uses the global skin instead (which disables the path while on),
// or in global mode the output data refresh rate in Hz. The path is stored as typed, unchecked: the
// caller reports a skin that fails to load.
class CGeneralSettingsPane : public CSettingsPane
{
public:
    // A null flag (global mode) shows no "Use global skin" box; a null rate (preset mode) no rate.
    CGeneralSettingsPane(DataModel::CCaptureText* skinPath, CSettingFlag* useGlobalSkin, CSettingNumber* refreshRate);
    ~CGeneralSettingsPane() override;

    // Lets the user choose a skin file; a choice replaces the whole path, a cancel changes nothing.
    void OnBrowse();

    // The page's controls while its view exists; the rate box only with a rate.
    [[nodiscard]] GUI::Widgets::CTextEditBoxBase* GetPathBox() const { return m_pathBox; }
    [[nodiscard]] GUI::Widgets::CButton* GetBrowseButton() const { return m_browse; }
    [[nodiscard]] DataModel::GUIWidgets::CGUISysParamTextEditBox* GetRefreshRateBox() const { return m_rateBox; }

protected:
    bool OnCreate() override;
    void OnDestroy() override;

private:
    bool AddPathRows();
    bool AddRefreshRateRow();

    DataModel::CCaptureText* m_skinPath;
    CSettingNumber* m_refreshRate;
    GUI::Widgets::CTextEditBoxBase* m_pathBox = nullptr;
    GUI::Widgets::CButton* m_browse = nullptr;
    DataModel::GUIWidgets::CGUISysParamTextEditBox* m_rateBox = nullptr;
    Core::TCommand<CGeneralSettingsPane> m_browseCommand{this, &CGeneralSettingsPane::OnBrowse};
};
} // namespace Orvak::Audio::Plugin
