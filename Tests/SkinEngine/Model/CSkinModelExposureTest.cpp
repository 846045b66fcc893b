/*
 * Checks how requested names decide which identifiers of a skin model, and which of their
 * sub-objects, count as asked for. Names go in through AddName, and the queries then answer for
 * one identifier with a bit mask or a yes or no. Exact names, star patterns and null are covered.
 */
#include "Orvak/SkinEngine/Model/CSkinModelExposure.h"

#include <gtest/gtest.h>

#include <initializer_list>

using Orvak::SkinEngine::CSkinModelExposure;

namespace
{
CSkinModelExposure ExposureOf(std::initializer_list<const char*> names)
{
    CSkinModelExposure exposure;
    for (const char* name : names)
        exposure.AddName(name);
    return exposure;
}
} // namespace

TEST(CSkinModelExposure, MasksFollowNamesAndPatterns)
{
    struct SCase
    {
        // The arrays behind these lists live as long as the cases array, because aggregate
        // initialization extends their lifetime; a copied SCase would not own its names.
        std::initializer_list<const char*> names;
        const char* id;
        int mask;
        int curveMask;
        int surfaceMask;
    };
    // Bit 0 of mask stands for the identifier itself and the higher bits for sub-objects: gain
    // together with gain.max gives 1 + 16 = 17.
    const SCase cases[] = {
        {{"*"}, "anything", 31, 3, 3},
        {{"dsp.*"}, "dsp.input1", 31, 3, 3},
        // dsp itself is not asked for, but its sub-objects are.
        {{"dsp.*"}, "dsp", 30, 2, 2},
        {{"gain", "gain.max"}, "gain", 17, 1, 1},
        {{"gain.info"}, "gain", 2, 0, 0},
        {{"*.x_info"}, "curve", 0, 2, 2},
        {{"c.z_info"}, "c", 0, 0, 2},
        {{"Gain"}, "gain", 0, 0, 0},
        {{}, "gain", 0, 0, 0},
    };
    for (const SCase& c : cases)
    {
        CSkinModelExposure exposure;
        for (const char* name : c.names)
            exposure.AddName(name);
        EXPECT_EQ(exposure.GetMask(c.id), c.mask) << c.id;
        EXPECT_EQ(exposure.GetCurveInfoMask(c.id), c.curveMask) << c.id;
        EXPECT_EQ(exposure.GetSurfaceInfoMask(c.id), c.surfaceMask) << c.id;
        EXPECT_EQ(exposure.IsRequired(c.id), (c.mask & 1) != 0) << c.id;
    }
}

TEST(CSkinModelExposure, StarStandsForAnyRunOfCharacters)
{
    const CSkinModelExposure exposure = ExposureOf({"a*b*c"});
    for (const char* id : {"abc", "aXbYc", "abbc", "ab-long-run-c"})
        EXPECT_TRUE(exposure.Matches(id)) << id;
    // The pattern has to cover the whole identifier, so abcd and xabc fail at either end, and Abc
    // fails on case.
    for (const char* id : {"abcd", "ac", "Abc", "", "xabc"})
        EXPECT_FALSE(exposure.Matches(id)) << id;
}

TEST(CSkinModelExposure, NullIsTheEmptyIdentifier)
{
    CSkinModelExposure exposure;
    EXPECT_FALSE(exposure.Matches(nullptr));
    exposure.AddName(nullptr);
    EXPECT_TRUE(exposure.Matches(""));
    EXPECT_TRUE(exposure.Matches(nullptr));
    EXPECT_FALSE(exposure.Matches("x"));
}
