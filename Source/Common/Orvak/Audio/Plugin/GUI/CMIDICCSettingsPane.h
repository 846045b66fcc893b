#pragma once

#include "Orvak/Audio/Plugin/GUI/CSettingsPane.h"
#include "Orvak/Audio/Plugin/IMIDICCSetting.h"
#include "Orvak/Audio/Plugin/IPluginGUIConnections.h"

namespace Orvak::DataModel::GUIWidgets
{
class CGUIParamTextControl;
class CGUISysParamDropDownList;
class CGUISysParamTextEditBox;
} // namespace Orvak::DataModel::GUIWidgets

namespace Orvak::DataModel::Objects
{
class CCaptureParamLink;
}

namespace Orvak::GUI
{
class ICursor;
}

namespace Orvak::Audio::Plugin
{
class CConstMIDICCMessageTimerProxy;

// The combining function that makes a multiple link exclusive: whatever the values (none
// included), 0, so that a source going on switches every other target off.
float ZeroMuxFunction(Containers::IConstIterator<Core::TIConstValue<float>>& values);

// The "MIDI Input" and "MIDI Output" pages of the settings dialog: one row per parameter with its
// MIDI channel, controller number, enable box, a "Learn" button, response curve and range, below an
// "All Parameters" row that writes the channel, enable or curve of every row once used (it starts
// at its defaults and never shows the rows' common value). "Learn" takes the channel and controller
// of the last message received, and keeps following it while on; one row learns at a time. With no
// message received yet the row keeps its own until the first one comes.
class CMIDICCSettingsPane : public CSettingsPane
{
public:
    using IMIDICCSettings = Containers::IVector<IMIDICCSetting>;

    // Setting i belongs to parameter i; rows are made for the smaller count. Without a last message
    // "Learn" takes nothing. A null flag shows no "Use global setting" box. Everything given must
    // outlive the pane.
    CMIDICCSettingsPane(CConstMIDICCMessageTimerProxy* lastMessage, const IParamObjects& params,
                        IMIDICCSettings& settings, CSettingFlag* useGlobal);
    ~CMIDICCSettingsPane() override;

    // The output pane's channels run from 1; the input pane's from 0 (any channel). Set before the
    // view is created.
    void SetOutput(bool output) { m_output = output; }
    [[nodiscard]] bool IsOutput() const { return m_output; }

    // The controls of one row, while the view exists.
    struct SRow
    {
        DataModel::GUIWidgets::CGUISysParamTextEditBox* channel = nullptr;
        DataModel::GUIWidgets::CGUISysParamTextEditBox* controller = nullptr;
        DataModel::GUIWidgets::CGUISysParamCheckBox* enable = nullptr;
        DataModel::GUIWidgets::CGUISysParamCheckBox* learn = nullptr;
        DataModel::GUIWidgets::CGUISysParamDropDownList* response = nullptr;
        DataModel::GUIWidgets::CGUIParamTextControl* min = nullptr;
        DataModel::GUIWidgets::CGUIParamTextControl* max = nullptr;
    };
    // The "All Parameters" row (no controller, learn, min or max) and the parameter rows.
    [[nodiscard]] const SRow& GetAllParametersRow() const { return m_all; }
    [[nodiscard]] const std::vector<SRow>& GetRows() const { return m_rows; }

protected:
    bool OnCreate() override;
    void OnDestroy() override;

private:
    [[nodiscard]] int RowCount() const;
    [[nodiscard]] CParamInfo ChannelInfo() const;
    bool AddAllParametersRow(Layout::CTableLayoutCell& table, const Graphics::IFont& font);
    bool AddRow(Layout::CTableLayoutCell& table, int index, const Graphics::IFont& font);
    DataModel::GUIWidgets::CGUISysParamTextEditBox* MakeNumberBox(DataModel::CaptureParamTarget& binding);
    DataModel::GUIWidgets::CGUISysParamDropDownList* MakeResponseList(DataModel::CaptureParamTarget& binding,
                                                                      const Graphics::IFont& font);
    DataModel::GUIWidgets::CGUIParamTextControl* MakeRangeControl(DataModel::CaptureParamTarget& binding,
                                                                  bool hasUnit, const Graphics::IFont& font,
                                                                  int height);
    void TakeDownRows();

    CConstMIDICCMessageTimerProxy* m_lastMessage;
    const IParamObjects& m_params;
    IMIDICCSettings& m_settings;
    bool m_output = false;

    // Built by OnCreate.
    DataModel::CaptureParamSource* m_lastChannel = nullptr;
    DataModel::CaptureParamSource* m_lastController = nullptr;
    DataModel::Objects::CMultipleCaptureParamLink* m_exclusiveLearn = nullptr;
    DataModel::Objects::CMultipleCaptureParamLink* m_allChannel = nullptr;
    DataModel::Objects::CMultipleCaptureParamLink* m_allEnable = nullptr;
    DataModel::Objects::CMultipleCaptureParamLink* m_allResponse = nullptr;
    std::vector<std::unique_ptr<DataModel::Objects::CCaptureParamLink>> m_learnLinks;
    std::vector<std::unique_ptr<DataModel::GUIWidgets::CGUIParamTextControl>> m_rangeControls;
    std::unique_ptr<GUI::ICursor> m_rangeCursor;
    SRow m_all;
    std::vector<SRow> m_rows;
};
} // namespace Orvak::Audio::Plugin
