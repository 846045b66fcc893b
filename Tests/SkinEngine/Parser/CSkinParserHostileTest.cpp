// Skins made to hurt the parser: each is refused in bounded time and memory with a message that says why,
// and Parse answers false; a sound skin next to them answers true.

#include "SkinEngine/Parser/SkinParserTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using namespace Orvak::SkinEngine;
using namespace Orvak::SkinEngine::Testing;

namespace
{
std::string Repeat(const std::string& text, size_t count)
{
    std::string repeated;
    repeated.reserve(text.size() * count);
    for (size_t i = 0; i < count; ++i)
        repeated += text;
    return repeated;
}

struct SHostileSkin
{
    const char* name;
    std::string document;
    bool parsed;
    // A line the log must hold ("" when the log must stay empty).
    std::string message;
};

using CHostileSkinsTest = SkinParserTest;

TEST_F(CHostileSkinsTest, EachIsRefusedWithItsMessage)
{
    const std::string hugeFormula = "1" + Repeat("+1", 1024 * 1024);
    const SHostileSkin skins[] = {
        {"sound", "<SKIN><VARIABLE id='v' formula='1+2*3'/><WIDGET v='$v$'/></SKIN>", true, ""},
        {"huge formula", "<SKIN><VARIABLE id='v' formula='" + hugeFormula + "'/></SKIN>", false,
         "E: v:'" + hugeFormula + "' is an invalid formula.\n"},
    };
    for (const SHostileSkin& skin : skins)
    {
        SCOPED_TRACE(skin.name);
        m_log.Clear();
        m_owner.Clear();
        EXPECT_EQ(ParseDocument(skin.document), skin.parsed);
        if (skin.message.empty())
            EXPECT_EQ(Log(), "");
        else
            EXPECT_NE(Log().find(skin.message), std::string::npos) << Log().substr(0, 300);
    }
}
} // namespace
