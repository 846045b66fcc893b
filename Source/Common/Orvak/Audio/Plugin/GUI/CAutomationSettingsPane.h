#pragma once

#include "Orvak/Audio/Plugin/GUI/CSettingsPane.h"
#include "Orvak/Audio/Plugin/IAutomationSetting.h"
#include "Orvak/Audio/Plugin/IPluginGUIConnections.h"

namespace Orvak::Audio::Plugin
{
// The "Automation Output" page of the settings dialog: one row per output parameter with a box that
// says whether the output is published as automation, an "All Parameters" box that switches every
// row at once (it starts cleared and changes nothing until clicked), and in preset mode a "Use global
// setting" box that disables the rest of the page while on.
class CAutomationSettingsPane : public CSettingsPane
{
public:
    using IAutomationSettings = Containers::IVector<IAutomationSetting>;

    // Setting i belongs to parameter i; rows are made for the smaller count. A null flag (global
    // mode) shows no "Use global setting" box. Everything given must outlive the pane.
    CAutomationSettingsPane(const IParamObjects& params, IAutomationSettings& settings, CSettingFlag* useGlobal);
    ~CAutomationSettingsPane() override;

    // While the view exists: the "All Parameters" box and the box of each row.
    [[nodiscard]] DataModel::GUIWidgets::CGUISysParamCheckBox* GetAllParametersBox() const { return m_allBox; }
    [[nodiscard]] const std::vector<DataModel::GUIWidgets::CGUISysParamCheckBox*>& GetRowBoxes() const
    {
        return m_rowBoxes;
    }

protected:
    bool OnCreate() override;
    void OnDestroy() override;

private:
    [[nodiscard]] int RowCount() const;

    const IParamObjects& m_params;
    IAutomationSettings& m_settings;
    DataModel::GUIWidgets::CGUISysParamCheckBox* m_allBox = nullptr;
    std::vector<DataModel::GUIWidgets::CGUISysParamCheckBox*> m_rowBoxes;
};
} // namespace Orvak::Audio::Plugin
