// The texts the default skin's editor shows beside its position meters, read from its widgets in this
// process, against the texts the host prints for the same outputs.

#include "DefaultSkin/DefaultSkinSupport.h"

#include "Orvak/DataModel/GUIWidgets/CGUIParamTextWidget.h"
#include "Orvak/GUI/LightWidgets/CLightWidgetAdapter.h"
#include "Orvak/GUI/Mac/CWidgetBase.h"
#include "Platform/AppKit/Driver.h"
#include "Platform/Foundation/Array.h"
#include "Platform/Runtime/MessageSend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
using Orvak::GUI::ILightWidget;

struct SShownText
{
    int x = 0;
    int y = 0;
    int width = 0;
    std::string text;
};

void CollectTexts(ILightWidget& widget, std::vector<SShownText>& texts)
{
    if (!widget.IsVisible())
        return;
    if (auto* shown = dynamic_cast<Orvak::DataModel::GUIWidgets::CGUIParamTextWidget*>(&widget))
    {
        const Orvak::Core::C2DPoint at = shown->GetWindowPosition();
        // The skin's template ends in the unit, which these outputs do not have: the blank before it
        // is left at the end.
        std::string text = shown->GetViewer().GetValue() != nullptr ? shown->GetViewer().GetValue() : "";
        text.erase(text.find_last_not_of(' ') + 1);
        texts.push_back({at.x, at.y, shown->GetSize().width, text});
    }
    std::unique_ptr<Orvak::Containers::I2WaysIterator<ILightWidget>> children(widget.GetChildrenIterator());
    if (children == nullptr)
        return;
    for (children->MoveToFirst(); !children->IsAtEnd(); children->MoveToNext())
        CollectTexts(children->GetItem(), texts);
}

// Every parameter text the editor shows, from the light widgets of every view of the window.
void CollectTexts(Platform::Runtime::Object* view, std::vector<SShownText>& texts)
{
    if (auto* adapter = dynamic_cast<Orvak::GUI::CLightWidgetAdapter*>(Orvak::GUI::CWidgetBase::GetWidgetOfView(view));
        adapter != nullptr && adapter->GetRootLightWidget() != nullptr)
        CollectTexts(*adapter->GetRootLightWidget(), texts);
    static const Platform::Runtime::Selector subviews = Platform::Runtime::Selector::Register("subviews");
    Platform::Runtime::Object* children = Platform::Runtime::Send<Platform::Runtime::Object*>(view, subviews);
    for (std::size_t i = 0; i < Platform::Foundation::ArrayCount(children); ++i)
        CollectTexts(Platform::Foundation::ArrayObjectAt(children, i), texts);
}
} // namespace

// After six seconds of the generated signal, the column of texts beside the six position meters reads,
// from the top, what the host prints for Position, Min Position, Max Position and the three transformed
// ones: the first is the panning text of the last "Position" row.
TEST(DefaultSkinReadouts, TheTextsBesideThePositionMetersAreThoseTheHostPrints)
{
    Platform::AppKit::Driver::Reset();
    DefaultSkinTest::CHostedEditor editor;
    std::string error;
    ASSERT_TRUE(editor.Open(error)) << error;
    editor.Render(0.0, 6.0);
    editor.Settle();
    std::vector<Host::COutputValue> printed;
    editor.Analyser().ReadOutputs(printed);
    const std::vector<std::string> names = editor.Analyser().GetOutputNames();
    ASSERT_GE(printed.size(), 6u);
    ASSERT_GE(names.size(), 6u);
    ASSERT_EQ(names[0], "Position");
    ASSERT_NE(printed[0].text.find('%'), std::string::npos) << printed[0].text;

    Platform::Runtime::Object* window = editor.Window();
    ASSERT_NE(window, nullptr);
    std::vector<SShownText> texts;
    CollectTexts(Platform::Runtime::Send<Platform::Runtime::Object*>(
                     window, Platform::Runtime::Selector::Register("contentView")),
                 texts);
    // The meters' texts stand in one column, one under the other.
    std::map<std::pair<int, int>, std::vector<SShownText>> columns;
    for (const SShownText& text : texts)
        columns[{text.x, text.width}].push_back(text);
    const auto column = std::find_if(columns.begin(), columns.end(), [](const auto& entry) {
        return entry.second.size() == 6;
    });
    ASSERT_NE(column, columns.end()) << "no column of six texts beside the meters";
    std::vector<SShownText> rows = column->second;
    std::sort(rows.begin(), rows.end(), [](const SShownText& a, const SShownText& b) { return a.y < b.y; });
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].text, printed[i].text) << names[i];
    editor.CloseAll();
    Platform::AppKit::Driver::Reset();
}
