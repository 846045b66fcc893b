#include "SkinEngine/UI/GeneratedSkin.h"
#include "SkinEngine/UI/ShownSkinTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace
{
using OrvakTest::CSeededNumbers;
using OrvakTest::SGeneratedSkin;

// Skins made from seeds (GeneratedSkin.h), each shown, taken through changes of its count, and compared
// byte for byte, and by size, with the same skin built at the count it ends at. A failure names the
// seed, the skin and the changes, so that the case can be run again alone.
class GeneratedSkinCounts : public OrvakTest::ShownSkinTest, public testing::WithParamInterface<int>
{
protected:
    static constexpr int kSkinsPerCase = 8;

    [[nodiscard]] static uint64_t Seed(int skin) { return static_cast<uint64_t>(GetParam()) * kSkinsPerCase + skin; }

    // ORVAK_GENERATED_SKIN=SEED runs that seed alone; a failure then also writes both pictures into the
    // folder ORVAK_GENERATED_SKIN_PICTURES names, if it is set.
    [[nodiscard]] static bool Skips(uint64_t seed)
    {
        const char* only = std::getenv("ORVAK_GENERATED_SKIN");
        return only != nullptr && *only != '\0' && std::strtoull(only, nullptr, 10) != seed;
    }

    static void KeepPictures(uint64_t seed, const SShown& shown, const SShown& built)
    {
        const char* folder = std::getenv("ORVAK_GENERATED_SKIN_PICTURES");
        if (folder == nullptr || *folder == '\0')
            return;
        for (const auto& [name, picture] : {std::pair{"shown", &shown}, std::pair{"built", &built}})
        {
            std::ofstream out(std::string(folder) + "/" + std::to_string(seed) + "-" + name + ".png", std::ios::binary);
            out.write(reinterpret_cast<const char*>(picture->png.data()), static_cast<std::streamsize>(picture->png.size()));
        }
    }

    // Shows the skin as built at `count` (and `value`); false, with the reason noted, if it does not load.
    bool ShowAt(const SGeneratedSkin& skin, int count, float value = 0.0f)
    {
        const bool shown = Show(OrvakTest::AtCount(skin.text, count, value));
        EXPECT_TRUE(shown) << (m_presenter.texts.empty() ? "" : m_presenter.texts.back()) << "\n" << skin.text;
        return shown;
    }

    // The shown picture against the skin built at the final count.
    void ExpectAsBuilt(uint64_t seed, const SShown& shown, const SGeneratedSkin& skin, int count, float value,
                       const std::string& changes)
    {
        if (!ShowAt(skin, count, value))
            return;
        const SShown built = Take();
        if (shown == built)
            return;
        KeepPictures(seed, shown, built);
        ADD_FAILURE() << (shown.size == built.size ? "the pictures differ" : "the sizes differ") << " after "
                      << changes << "\nskin: " << skin.outline << "\n" << OrvakTest::AtCount(skin.text, count, value);
    }
};

// Counts set through the skin's parameter, a few within one refresh of the displays (the first goes in at
// once, the rest wait for the refresh), each group drawn as the editor draws a change.
TEST_P(GeneratedSkinCounts, HistoriesOfCountsDrawAsTheSkinBuiltAtTheLastCount)
{
    for (int i = 0; i < kSkinsPerCase; ++i)
    {
        const uint64_t seed = Seed(i);
        if (Skips(seed))
            continue;
        const SGeneratedSkin skin = OrvakTest::GenerateSkin(seed, false);
        CSeededNumbers numbers(seed * 31 + 7);
        const int open = numbers.Between(0, 6);
        std::string changes = "seed " + std::to_string(seed) + ": opened at " + std::to_string(open) + ", then";
        if (!ShowAt(skin, open))
            continue;
        int count = open;
        const int groups = numbers.Between(1, 4);
        for (int g = 0; g < groups; ++g)
        {
            changes += " {";
            const int inGroup = numbers.Between(1, 3);
            for (int c = 0; c < inGroup; ++c)
            {
                count = numbers.OneIn(4) ? 0 : numbers.Between(0, 12);
                changes += " " + std::to_string(count);
                Set("n", static_cast<float>(count));
            }
            changes += " }";
            Refresh();
        }
        const SShown shown = Take();
        ExpectAsBuilt(seed, shown, skin, count, 0.0f, changes);
    }
}

// A count that follows a model value over time: the value moves in steps, several within one refresh or
// one a refresh, and the displays refresh as time passes.
TEST_P(GeneratedSkinCounts, ACountFollowingAValueDrawsAsTheSkinBuiltAtItsLastValue)
{
    for (int i = 0; i < kSkinsPerCase / 2; ++i)
    {
        const uint64_t seed = Seed(i) + 1000000;
        if (Skips(seed))
            continue;
        const SGeneratedSkin skin = OrvakTest::GenerateSkin(seed, true);
        CSeededNumbers numbers(seed * 31 + 7);
        int step = numbers.Between(0, OrvakTest::kFollowedValueScale);
        const auto value = [](int s) { return static_cast<float>(s) / OrvakTest::kFollowedValueScale; };
        std::string changes = "seed " + std::to_string(seed) + ": opened at v=" + std::to_string(step) + "/8, then";
        if (!ShowAt(skin, step, value(step)))
            continue;
        const int steps = numbers.Between(2, 12);
        for (int s = 0; s < steps; ++s)
        {
            step = std::clamp(step + numbers.Between(-3, 3), 0, OrvakTest::kFollowedValueScale);
            const int ms = numbers.Between(5, 60);
            changes += " " + std::to_string(step) + "/8 @+" + std::to_string(ms) + "ms";
            Set("v", value(step));
            Advance(ms);
        }
        Refresh();
        const SShown shown = Take();
        ExpectAsBuilt(seed, shown, skin, step, value(step), changes);
    }
}

// A seed makes the same skin whatever the compiler (the generator draws its numbers in an order C++
// fixes): the skins of every seed the cases make, hashed, against the figure kept here. A change that is
// meant to change what seeds make changes the figure too.
TEST(GeneratedSkins, ASeedMakesTheSameSkinWhateverTheCompiler)
{
    uint64_t hash = 14695981039346656037ull;
    const auto add = [&hash](uint64_t seed, bool countFollowsAValue) {
        for (const unsigned char c : OrvakTest::GenerateSkin(seed, countFollowsAValue).text)
            hash = (hash ^ c) * 1099511628211ull;
    };
    for (int index = 0; index < 56; ++index)
    {
        for (int i = 0; i < 8; ++i)
            add(static_cast<uint64_t>(index) * 8 + static_cast<uint64_t>(i), false);
        for (int i = 0; i < 4; ++i)
            add(static_cast<uint64_t>(index) * 8 + static_cast<uint64_t>(i) + 1000000, true);
    }
    EXPECT_EQ(hash, 0x2dc91e05f22ef94eull) << "the skins the seeds make changed";
}

INSTANTIATE_TEST_SUITE_P(Generated, GeneratedSkinCounts, testing::Range(0, 56));
} // namespace
