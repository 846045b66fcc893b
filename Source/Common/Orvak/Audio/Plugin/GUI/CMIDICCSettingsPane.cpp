/*
 * Builds a table that ties each parameter to a MIDI control change: channel, controller, enabled
 * state, response curve and range, with a top row that writes some of these into all rows. Each
 * cell edits a binding over the row's setting, and links carry values between bindings. While a
 * row's "Learn" is on, its two learn links copy the last received channel and controller into that
 * row, and a shared link turns the other rows' "Learn" off. Links, bindings and drawn controls
 * refer to one another, so the order in which they are made and released matters.
 */
#include "Orvak/Audio/Plugin/GUI/CMIDICCSettingsPane.h"

#include "Orvak/Audio/Plugin/CConstMIDICCMessageTimerProxy.h"
#include "Orvak/Core/Align.h"
#include "Orvak/DataModel/GUIWidgets/CGUIParamTextControl.h"
#include "Orvak/DataModel/GUIWidgets/CGUISysParamCheckBox.h"
#include "Orvak/DataModel/GUIWidgets/CGUISysParamDropDownList.h"
#include "Orvak/DataModel/GUIWidgets/CGUISysParamTextEditBox.h"
#include "Orvak/DataModel/Objects/CCaptureParamLink.h"
#include "Orvak/GUI/CLightWidgetLayoutCell.h"
#include "Orvak/GUI/LightWidgets/CLightWidgetAdapter.h"
#include "Orvak/GUI/LightWidgets/CTextLightWidget.h"
#include "Orvak/GUI/Mac/CCursor.h"
#include "Orvak/GUI/Mac/OSXCursors.h"
#include "Orvak/Graphics/CFontManager.h"
#include "Orvak/Graphics/CSharedFont.h"
#include "Orvak/Graphics/CTextFormat.h"
#include "Orvak/Layout/CGroupLayoutCell.h"
#include "Orvak/Layout/CTableLayoutCell.h"

#include <algorithm>
#include <string>

namespace Orvak::Audio::Plugin
{
using Core::Align::kHCenter;
using Core::Align::kLeft;
using Core::Align::kTop;
using Core::Align::kVCenter;
using DataModel::GUIWidgets::CGUIParamTextControl;
using DataModel::GUIWidgets::CGUISysParamCheckBox;
using DataModel::GUIWidgets::CGUISysParamDropDownList;
using DataModel::GUIWidgets::CGUISysParamTextEditBox;
using DataModel::Objects::CCaptureParam;
using DataModel::Objects::CCaptureParamLink;
using DataModel::Objects::CMultipleCaptureParamLink;
using DataModel::Objects::kParamTypeBoolean;
using DataModel::Objects::kParamTypeInteger;

namespace
{
constexpr Core::C2DSize kNumberBoxSize{30, 20};
constexpr Core::C2DSize kLearnButtonSize{60, 25};
constexpr Core::C2DSize kResponseListSize{72, 22};
constexpr int kRangeControlWidth = 70;
// The two heights below belong to the controls of the "Min" and "Max" columns; they are not limits
// on a height, and the first is indeed the larger.
constexpr int kMinControlHeight = 14;
constexpr int kMaxControlHeight = 10;
constexpr int kRangePixels = 100;
constexpr float kLinearCurve = static_cast<float>(DataModel::Objects::kParamValueCurveLinear);
// Curve codes run from 0, so the highest is one less than their count.
constexpr float kHighestCurve = static_cast<float>(DataModel::Objects::kParamValueCurveCount - 1);

std::unique_ptr<CMIDICCMessageIntWrapper> BindLastMessage(CConstMIDICCMessageTimerProxy& message,
                                                          int (IConstMIDICCMessage::*getter)() const, float min,
                                                          float max)
{
    // The wrapper gets a getter and the message's changed event, so the value is read from the
    // message and its changes are announced by the message itself.
    auto binding = std::make_unique<CMIDICCMessageIntWrapper>(static_cast<IConstMIDICCMessage*>(&message), getter,
                                                              &message.GetChangedEventProvider(), nullptr, nullptr);
    // The lowest value doubles as the default.
    binding->GetOwnedInfo().SetInfo(MakeSettingInfo(kParamTypeInteger, min, max, min));
    return binding;
}

// One end of a row's range, described as the parameter is but named after the end and the row
// ("Min Gain") and reset to it: a reset of the minimum to the parameter's default would shrink the
// row's range.
std::unique_ptr<CMIDICCSettingFloatWrapper> BindRange(IMIDICCSetting& setting, float (IMIDICCSetting::*getter)() const,
                                                      void (IMIDICCSetting::*setter)(float),
                                                      const IConstParamInfo& info, const std::string& rowName,
                                                      const char* end, float reset)
{
    auto binding = std::make_unique<CMIDICCSettingFloatWrapper>(&setting, getter, setter, nullptr, nullptr, nullptr,
                                                                nullptr, nullptr);
    CParamInfo& own = binding->GetOwnedInfo();
    // The whole description is copied first; done later, it would put the parameter's own default
    // and name back over the two set below.
    own.SetInfo(info);
    own.SetDefault(reset);
    // The end brings its own trailing space: "Min " and "Gain" give "Min Gain".
    const std::string name = end + rowName;
    own.SetName(name.c_str());
    return binding;
}

// A learn link copies the last message only once one came. Before the first control change the
// message reads channel 0, which no received message carries (channels run from 1): pressing "Learn"
// then leaves the row's channel and controller as they are, and the first message to come is taken.
class CLearnLink final : public CCaptureParamLink
{
public:
    // The target starts as null because the row's binding does not exist yet when the link is
    // made; AddRow sets it afterwards.
    CLearnLink(DataModel::CaptureParamSource* source, const IConstMIDICCMessage* message)
        : CCaptureParamLink(source, nullptr), m_message(message)
    {
    }

protected:
    void Synchronize() override
    {
        // Without a message nothing is copied. Channel 3 passes, 0 does not, and the controller's
        // link tests the channel too, since controller 0 is a valid number and could not tell
        // whether a message came.
        if (m_message != nullptr && m_message->GetChannel() > 0)
            CCaptureParamLink::Synchronize();
    }

private:
    const IConstMIDICCMessage* m_message;
};

// A pane parameter of the given description, at its default.
CCaptureParam& MakeParam(CCaptureParam& param, const CParamInfo& info)
{
    // The description goes in before the value, so that the value is set under its new range.
    param.GetInfo() = info;
    param.SetValue(info.GetDefault());
    return param;
}
} // namespace

float ZeroMuxFunction(Containers::IConstIterator<Core::TIConstValue<float>>& /*values*/)
{
    // The sources are ignored: whichever "Learn" changed, the value to write is 0.
    return 0.0f;
}

CMIDICCSettingsPane::CMIDICCSettingsPane(CConstMIDICCMessageTimerProxy* lastMessage, const IParamObjects& params,
                                         IMIDICCSettings& settings, CSettingFlag* useGlobal)
    : CSettingsPane(useGlobal), m_lastMessage(lastMessage), m_params(params), m_settings(settings)
{
    SetHorizontalLineScroll(kHorizontalLineScroll);
    SetVerticalLineScroll(kVerticalLineScroll);
}

CMIDICCSettingsPane::~CMIDICCSettingsPane()
{
    // The base destructor can no longer reach this override, and the links and controls it
    // releases are members of this class.
    OnDestroy();
}

int CMIDICCSettingsPane::RowCount() const
{
    // Parameter i goes with setting i, so the shorter list decides; a negative count gives no
    // rows.
    return std::max(0, std::min(m_params.GetCount(), m_settings.GetCount()));
}

CParamInfo CMIDICCSettingsPane::ChannelInfo() const
{
    // With m_output set the range is 1 to 16 and starts at 1; otherwise it is 0 to 16 and starts
    // at 0.
    const float lowest = m_output ? 1.0f : 0.0f;
    return MakeSettingInfo(kParamTypeInteger, lowest, 16.0f, lowest);
}

bool CMIDICCSettingsPane::OnCreate()
{
    // This comes before the rows because AddRow hands both bindings to the learn links. Without a
    // message they stay null, and the links are then made with a null source and never copy.
    if (m_lastMessage != nullptr)
    {
        m_lastChannel = &Keep(BindLastMessage(*m_lastMessage, &IConstMIDICCMessage::GetChannel,
                                              m_output ? 1.0f : 0.0f, 16.0f));
        m_lastController = &Keep(BindLastMessage(*m_lastMessage, &IConstMIDICCMessage::GetController, 0.0f, 127.0f));
    }
    // Every learn parameter is a source and a target: the one pressed writes 0 into all the others.
    m_exclusiveLearn = &MakeLink();
    m_exclusiveLearn->SetModifyOnly(true);
    // The function replaces the source's value with 0, which is what makes "Learn" exclusive;
    // passing the value on would switch every row to learning at once.
    m_exclusiveLearn->SetMuxFunction(&ZeroMuxFunction);
    m_exclusiveLearn->SetEnabled(true);

    Layout::CTableLayoutCell* const table = OpenTableFrame();
    if (table == nullptr)
        return false;
    // The fonts live until the end of the building; each label keeps a copy.
    STableFonts fonts = MakeTableFonts();
    Graphics::CSharedFont& normal = fonts.normal;
    Graphics::CSharedFont& bold = fonts.bold;
    Graphics::CSharedFont& boldItalic = fonts.boldItalic;

    // These helpers each add one cell to the table's current row, so the order of the calls below
    // is the order of the columns.
    const auto header = [&](const char* text) { AddToGroup(*table, CellOf(MakeLabel(text, &bold)), kHCenter, kTop); };
    const auto empty = [&] { AddToGroup(*table, MakeGroup(0, Layout::kColumnLayout), kHCenter, kVCenter); };
    const auto stacked = [&](const char* top, const char* bottom, const Graphics::IFont& bottomFont) {
        Layout::CGroupLayoutCell* cell = MakeGroup(0, Layout::kColumnLayout);
        AddToGroup(*cell, CellOf(MakeLabel(top, &bold)), kHCenter, kVCenter);
        AddToGroup(*cell, CellOf(MakeLabel(bottom, &bottomFont)), kHCenter, kVCenter);
        AddToGroup(*table, cell, kHCenter, kTop);
    };
    // The heading has eleven cells, and AddRow fills the same eleven in the same order. A new
    // column has to go into the heading, the "All Parameters" row and AddRow at the same place, or
    // the cells after it shift.
    table->AddRow({});
    header("Parameter Name");
    empty();
    stacked("Channel", m_output ? "(1-16)" : "(0-16)", normal);
    stacked("CC", "(0-127)", normal);
    stacked("Enable", "MIDI", bold);
    // The first of these three empty headings stands over the "Learn" buttons, the other two over
    // empty cells.
    empty();
    empty();
    empty();
    header("Response");
    header("Min");
    header("Max");
    table->AddRow({});

    table->AddRow({});
    AddToGroup(*table, CellOf(MakeLabel("All Parameters ", &boldItalic)), kLeft, kVCenter);
    empty();
    if (!AddAllParametersRow(*table, normal))
        return false;
    table->AddRow({-1.0f, kSeparatorHeight});

    // Made before the rows, since each range control is given a plain pointer to it.
    m_rangeCursor.reset(GUI::CreateSystemCursor(GUI::eCursorSizeVertical));
    for (int i = 0; i < RowCount(); ++i)
    {
        table->AddRow({});
        // A row that fails ends the whole creation; what was made up to then is released by
        // OnDestroy.
        if (!AddRow(*table, i, normal))
            return false;
    }
    CloseFrame(true);
    return true;
}

bool CMIDICCSettingsPane::AddAllParametersRow(Layout::CTableLayoutCell& table, const Graphics::IFont& font)
{
    const auto empty = [&] { AddToGroup(table, MakeGroup(0, Layout::kColumnLayout), kHCenter, kVCenter); };

    // Channel: its binding reports every set, so confirming the same number writes every row again.
    CCaptureParam& channel = MakeParam(Keep(std::make_unique<CCaptureParam>()), ChannelInfo());
    CParamBinding& channelBinding = Keep(BindParam(channel));
    // The link is kept in a member because its targets come later: AddRow adds the channel binding
    // of each row.
    m_allChannel = &MakeLink();
    // Modify only, so the number the box starts with is not written over the rows' own channels
    // while the page is built.
    m_allChannel->SetModifyOnly(true);
    m_allChannel->SetEnabled(true);
    m_allChannel->AddSource(&channelBinding);
    m_all.channel = MakeNumberBox(channelBinding);
    if (m_all.channel == nullptr)
        return false;
    AddToGroup(table, CellOf(*m_all.channel), kHCenter, kVCenter);
    // The controller column stays empty here: no link writes one controller number into all rows.
    empty();

    CCaptureParam& enable =
        MakeParam(Keep(std::make_unique<CCaptureParam>()), MakeSettingInfo(kParamTypeBoolean, 0.0f, 1.0f, 0.0f));
    m_allEnable = &MakeLink();
    m_allEnable->SetModifyOnly(true);
    m_allEnable->SetEnabled(true);
    // Here the parameter itself is the source and the box works on it directly, without a binding
    // in between as for the channel and the response.
    m_allEnable->AddSource(&enable);
    m_all.enable = CreateWidget(std::make_unique<CGUISysParamCheckBox>(enable));
    if (m_all.enable == nullptr)
        return false;
    BindEnable(*m_all.enable);
    AddToGroup(table, CellOf(*m_all.enable), kHCenter, kVCenter);
    empty();
    empty();
    empty();

    // The list starts on the linear curve, but this is only what it shows; the rows keep their
    // curves until a choice is made.
    CCaptureParam& response = MakeParam(Keep(std::make_unique<CCaptureParam>()),
                                        MakeSettingInfo(kParamTypeInteger, 0.0f, kHighestCurve, kLinearCurve));
    CParamBinding& responseBinding = Keep(BindParam(response));
    m_allResponse = &MakeLink();
    m_allResponse->SetModifyOnly(true);
    m_allResponse->SetEnabled(true);
    m_allResponse->AddSource(&responseBinding);
    m_all.response = MakeResponseList(responseBinding, font);
    if (m_all.response == nullptr)
        return false;
    AddToGroup(table, CellOf(*m_all.response), kHCenter, kVCenter);
    // The row ends after nine cells, as the range columns have no control for all rows.
    return true;
}

bool CMIDICCSettingsPane::AddRow(Layout::CTableLayoutCell& table, int index, const Graphics::IFont& font)
{
    IMIDICCSetting& setting = m_settings.GetItem(index);
    const IConstParamInfo& info = m_params.GetItem(index).GetInfo();
    const auto empty = [&] { AddToGroup(table, MakeGroup(0, Layout::kColumnLayout), kHCenter, kVCenter); };
    SRow row;

    // Both learn links start off; the row's learn link below keeps them so until "Learn" is pressed.
    m_learnLinks.push_back(std::make_unique<CLearnLink>(m_lastChannel, m_lastMessage));
    // The vector holds pointers, so this reference stays valid when later rows make the vector
    // grow.
    CCaptureParamLink& learnChannel = *m_learnLinks.back();
    m_learnLinks.push_back(std::make_unique<CLearnLink>(m_lastController, m_lastMessage));
    CCaptureParamLink& learnController = *m_learnLinks.back();
    // These bindings present the enabled state of a learn link as a value, which lets the row's
    // "Learn" parameter switch the link like any other target.
    CEnableValueWrapper& learnChannelOn = Keep(BindEnabled(learnChannel));
    CEnableValueWrapper& learnControllerOn = Keep(BindEnabled(learnController));

    const std::string name = RowName(m_params, index);
    AddToGroup(table, CellOf(MakeLabel(name.c_str(), &font)), kLeft, kVCenter);
    empty();

    auto& channel = Keep(BindChannel(setting, m_output));
    // The channel binding now has three writers: the row's own box, the learn link and the "All
    // Parameters" link. The controller below has only the first two.
    learnChannel.SetTarget(&channel);
    m_allChannel->AddTarget(&channel);
    row.channel = MakeNumberBox(channel);
    if (row.channel == nullptr)
        return false;
    AddToGroup(table, CellOf(*row.channel), kHCenter, kVCenter);

    auto& controller = Keep(BindControllerNumber(setting));
    learnController.SetTarget(&controller);
    row.controller = MakeNumberBox(controller);
    if (row.controller == nullptr)
        return false;
    AddToGroup(table, CellOf(*row.controller), kHCenter, kVCenter);

    auto& enabled = Keep(BindEnabled(setting));
    m_allEnable->AddTarget(&enabled);
    row.enable = CreateWidget(std::make_unique<CGUISysParamCheckBox>(enabled));
    if (row.enable == nullptr)
        return false;
    BindEnable(*row.enable);
    AddToGroup(table, CellOf(*row.enable), kHCenter, kVCenter);

    CCaptureParam& learn =
        MakeParam(Keep(std::make_unique<CCaptureParam>()), MakeSettingInfo(kParamTypeBoolean, 0.0f, 1.0f, 0.0f));
    // Added as both source and target of the shared link, so this row can switch the others off
    // and be switched off by them.
    m_exclusiveLearn->AddSource(&learn);
    m_exclusiveLearn->AddTarget(&learn);
    // Unlike the other links this one is not set to modify only: the starting 0 of "Learn" has to
    // reach both learn links to hold them off. It is enabled last, once its source and targets are
    // in place.
    CMultipleCaptureParamLink& learnRow = MakeLink();
    learnRow.AddSource(&learn);
    learnRow.AddTarget(&learnChannelOn);
    learnRow.AddTarget(&learnControllerOn);
    learnRow.SetEnabled(true);
    auto learnButton = std::make_unique<CGUISysParamCheckBox>(learn);
    // Still a check box underneath: it stays pressed, at 1, while the row learns, until it is
    // pressed again or another row takes over.
    learnButton->SetPushButtonStyle(true);
    learnButton->SetTitle("Learn");
    row.learn = CreateWidget(std::move(learnButton));
    if (row.learn == nullptr)
        return false;
    row.learn->SetSize(kLearnButtonSize);
    row.learn->Invalidate();
    BindEnable(*row.learn);
    AddToGroup(table, CellOf(*row.learn), kHCenter, kVCenter);
    empty();
    empty();

    auto& curve = Keep(BindCurve(setting));
    m_allResponse->AddTarget(&curve);
    row.response = MakeResponseList(curve, font);
    if (row.response == nullptr)
        return false;
    AddToGroup(table, CellOf(*row.response), kHCenter, kVCenter);

    const char* unit = info.GetUnit();
    // A null unit and an empty one count the same, so the text never ends in a space with nothing
    // after it.
    const bool hasUnit = unit != nullptr && *unit != '\0';
    // The reset value is the parameter's own end, not its default: for a range of 0 to 10 with
    // default 5, "Min" resets to 0 and "Max" to 10.
    row.min = MakeRangeControl(
        Keep(BindRange(setting, &IMIDICCSetting::GetMin, &IMIDICCSetting::SetMin, info, name, "Min ", info.GetMin())),
        hasUnit, font, kMinControlHeight);
    row.max = MakeRangeControl(
        Keep(BindRange(setting, &IMIDICCSetting::GetMax, &IMIDICCSetting::SetMax, info, name, "Max ", info.GetMax())),
        hasUnit, font, kMaxControlHeight);
    AddToGroup(table, new GUI::CLightWidgetLayoutCell(row.min, 0, 0, 0, Layout::kColumnLayout), kHCenter, kVCenter);
    AddToGroup(table, new GUI::CLightWidgetLayoutCell(row.max, 0, 0, 0, Layout::kColumnLayout), kHCenter, kVCenter);
    // Only a finished row is recorded, so the entries of m_rows have all their controls.
    m_rows.push_back(row);
    return true;
}

CGUISysParamTextEditBox* CMIDICCSettingsPane::MakeNumberBox(DataModel::CaptureParamTarget& binding)
{
    CGUISysParamTextEditBox* box = CreateWidget(std::make_unique<CGUISysParamTextEditBox>(binding));
    // Null is passed on, and the callers give up the creation on it.
    if (box == nullptr)
        return nullptr;
    DataModel::Objects::CParamDataToText& format = box->GetControl().GetFormatter();
    // Channels and controllers are whole numbers, so no decimals are shown: 7 reads "7".
    format.SetFormat("%.0f");
    format.SetContent("{value}");
    box->SetSize(kNumberBoxSize);
    box->Invalidate();
    BindEnable(*box);
    return box;
}

CGUISysParamDropDownList* CMIDICCSettingsPane::MakeResponseList(DataModel::CaptureParamTarget& binding,
                                                                const Graphics::IFont& font)
{
    // The native list takes its items once it exists.
    CGUISysParamDropDownList* created = CreateWidget(std::make_unique<CGUISysParamDropDownList>(binding));
    if (created == nullptr)
        return nullptr;
    // Items are added by rising code from 0, so the position of an item equals its curve code.
    for (int code = 0; code < DataModel::Objects::kParamValueCurveCount; ++code)
        created->AddItem(GetResponseCurveDisplayName(code));
    created->SetFont(font);
    created->SetSize(kResponseListSize);
    created->Invalidate();
    BindEnable(*created);
    return created;
}

CGUIParamTextControl* CMIDICCSettingsPane::MakeRangeControl(DataModel::CaptureParamTarget& binding, bool hasUnit,
                                                            const Graphics::IFont& font, int height)
{
    auto control = std::make_unique<CGUIParamTextControl>(binding, true);
    DataModel::Objects::CParamDataToText& format = control->GetViewer().GetFormatter();
    // With the unit "dB" the text is the value, a space and "dB"; without a unit it is the value
    // alone.
    format.SetContent(hasUnit ? "{text_value} {unit}" : "{text_value}");
    format.SetValueSuffix(true);
    Graphics::CTextDrawer& drawer = control->GetTextGraphics().GetTextDrawer();
    drawer.SetFont(font);
    drawer.SetTextFormat(Graphics::CTextFormat(Graphics::CTextFormat::kSingleLine, Graphics::CTextFormat::kAlignCenter,
                                               Graphics::CTextFormat::kAlignRight));
    drawer.SetAutoSize(false, true);
    control->GetGraphics().SetSize({kRangeControlWidth, height});
    control->SetPixelRange(kRangePixels);
    control->SetCursor(m_rangeCursor.get());
    BindEnable(*control);
    // The control is drawn inside the content adapter's widget tree and is not made by
    // CreateWidget, so the pane holds it in m_rangeControls and OnDestroy has to take it out of
    // the tree itself.
    GetContentAdapter()->GetRootLightWidget()->AddChild(*control, 0);
    m_rangeControls.push_back(std::move(control));
    // The vector may move its pointers as it grows but not the controls, so the returned pointer
    // stays good until OnDestroy clears the list.
    return m_rangeControls.back().get();
}

void CMIDICCSettingsPane::OnDestroy()
{
    // The learn links let go of the bindings before any binding goes, and the range controls go
    // before the bindings that they show, once nothing writes their enabled state any more.
    for (auto& link : m_learnLinks)
        link->Disconnect();
    if (GetUseGlobalLink() != nullptr)
        GetUseGlobalLink()->Disconnect();
    // The adapter may be missing when creation failed early or when this runs again from the
    // destructor; the list is cleared in either case.
    if (GetContentAdapter() != nullptr)
    {
        GUI::ILightWidget* root = GetContentAdapter()->GetRootLightWidget();
        for (auto& control : m_rangeControls)
            root->RemoveChild(*control);
    }
    m_rangeControls.clear();
    // From here to TakeDown only borrowed pointers are dropped, so that none of them is left
    // pointing at something TakeDown released.
    m_all = {};
    m_rows.clear();
    m_lastChannel = nullptr;
    m_lastController = nullptr;
    m_exclusiveLearn = nullptr;
    m_allChannel = nullptr;
    m_allEnable = nullptr;
    m_allResponse = nullptr;
    TakeDown();
    // The learn links go only after TakeDown, because the kept bindings of their enabled state
    // refer to them.
    m_learnLinks.clear();
    // The cursor goes after the range controls, which were given a plain pointer to it.
    m_rangeCursor.reset();
}
} // namespace Orvak::Audio::Plugin
