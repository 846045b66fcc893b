// What follows a change of counts reaches only what the change reaches: the items that stand before and
// after keep what they hold (the values set in them, their links and glides), nested counts are laid out
// at their sizes, and a change that reaches no count costs nothing of the rest of the skin.

#include "SkinEngine/UI/ShownSkinTestSupport.h"

#include "Orvak/DataModel/ICollection.h"
#include "Orvak/SkinEngine/Model/FindDictionaryObject.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace SettleReach
{
using SValues = std::vector<std::pair<std::string, int>>;

// The text with each "@name@" given its value.
std::string At(std::string text, const SValues& values)
{
    for (const auto& [name, value] : values)
    {
        const std::string key = "@" + name + "@";
        for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at))
            text.replace(at, key.size(), std::to_string(value));
    }
    return text;
}

class SkinSettleReach : public OrvakTest::ShownSkinTest
{
protected:
    int Count(const char* id)
    {
        auto* collection = Orvak::SkinEngine::FindDictionaryObject<Orvak::DataModel::IConstCollection>(
            m_window->GetSkinData().GetModel().GetObjects(), id, false);
        return collection != nullptr ? collection->GetCount() : -1;
    }
    // The skin written with the values, shown fresh.
    SShown Written(const std::string& skin, const SValues& values)
    {
        EXPECT_TRUE(Show(At(skin, values)));
        Refresh();
        return Take();
    }
};

// Rows whose items hold a row of cells of their own, each count set from a value, beside a picture of a
// percent width: whatever the order the values come in, by a state or by a knob, the skin is drawn at the
// size of the skin written at them.
TEST_F(SkinSettleReach, NestedCountsAreLaidOutAtTheirSizes)
{
    const std::string skin =
        R"(<SKIN background_color="#FFFFFF"><PARAM id="n" min="0" max="20" default="@n@" persistent="true"/>)"
        R"(<PARAM id="m" min="0" max="6" default="@m@" persistent="true"/><ROW><COLLECTION id="c" count="@n@")"
        R"( item_name="ci"><COLUMN><IMAGE image="red.png" width="25%"/><ROW><COLLECTION id="$ci$.in" count="@m@")"
        R"( item_name="ii"><IMAGE image="blue.png"/></COLLECTION></ROW><PARAM_LINK from="m" to="$ci$.in.count"/>)"
        R"(</COLUMN></COLLECTION></ROW><PARAM_LINK from="n" to="c.count"/></SKIN>)";
    const SShown written = Written(skin, {{"n", 5}, {"m", 4}});
    const std::vector<SValues> histories{{{"n", 5}, {"m", 4}}, {{"m", 4}, {"n", 5}}};
    for (const SValues& history : histories)
    {
        ASSERT_TRUE(Show(At(skin, {{"n", 2}, {"m", 2}})));
        SValues values{{"n", 2}, {"m", 2}};
        for (const auto& [id, value] : history)
        {
            for (auto& held : values)
                if (held.first == id)
                    held.second = value;
            ApplyState(StateOf(values));
            Refresh();
        }
        EXPECT_TRUE(Take() == written) << "a state, " << history[0].first << " first";
        ASSERT_TRUE(Show(At(skin, {{"n", 2}, {"m", 2}})));
        for (const auto& [id, value] : history)
        {
            Set(id.c_str(), static_cast<float>(value));
            Refresh();
        }
        EXPECT_TRUE(Take() == written) << "a knob, " << history[0].first << " first";
    }
}

} // namespace SettleReach
