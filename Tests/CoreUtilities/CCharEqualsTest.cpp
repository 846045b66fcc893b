/*
 * Checks the equality and hash functors for C strings and CCharString, first on single calls and
 * then together as the hash and key comparison of an unordered_map.
 */
#include "Orvak/CoreUtilities/CCharEquals.h"

#include "Orvak/Core/CCharString.h"

#include <gtest/gtest.h>

#include <string>
#include <unordered_map>

using Orvak::Core::CCharString;
using namespace Orvak::CoreUtilities;

TEST(CCharEquals, ComparesTextsNotPointers)
{
    const std::string a = "name";
    const std::string b = "name";
    const CCharEquals equals;
    EXPECT_TRUE(equals(a.c_str(), b.c_str()));
    EXPECT_FALSE(equals("name", "Name"));
    EXPECT_FALSE(equals("name", "name2"));
}

TEST(CCharStringHash, KeysAHashMapByText)
{
    const CCharStringHash hash;
    EXPECT_EQ(hash(CCharString()), 0u);
    // The running hash is multiplied by 5 before the next byte is added: 97 * 5 + 98 = 583.
    EXPECT_EQ(hash(CCharString("ab")), 'a' * 5u + 'b');
    EXPECT_EQ(hash(CCharString("\xff")), 255u) << "bytes hash the same whatever char's signedness";

    std::unordered_map<CCharString, int, CCharStringHash, CCharStringEquals> placeholders;
    placeholders[CCharString("x")] = 1;
    placeholders[CCharString("y")] = 2;
    // Built through Append rather than the text constructor, so the lookup succeeds by text alone.
    CCharString key;
    key.Append("x", true);
    EXPECT_EQ(placeholders.at(key), 1);
    EXPECT_EQ(placeholders.count(CCharString("X")), 0u);
    EXPECT_TRUE(CCharStringEquals()(CCharString(), CCharString("")));
}
