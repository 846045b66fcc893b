/*
 * Checks a formatter that turns a number into a name from a list separated by semicolons. The
 * value is rounded to the nearest integer, the number of the first entry is subtracted, and the
 * result picks the entry. Whatever falls outside the list, including values that are not finite,
 * gives one fixed text.
 */
#include "DataModel/ValueToTextHelpers.h"

#include "Orvak/DataModel/Objects/CEnumToText.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <memory>

using namespace Orvak::DataModel::Objects;
using OrvakTest::TextOf;

namespace
{
constexpr const char* kOut = "Out Of Bounds";

struct Case
{
    float value;
    const char* text;
};

// The value is added to the failure message, since one call checks many values.
void ExpectTexts(const IParamValueToText& formatter, std::initializer_list<Case> cases)
{
    for (const Case& c : cases)
        EXPECT_EQ(TextOf(formatter, c.value), c.text) << "value " << c.value;
}
} // namespace

TEST(CEnumToText, ValuesRoundToNames)
{
    // Numbering starts at 1, so 2.4 rounds to 2 and picks "b", while 3.5 rounds to 4, one past the
    // last entry.
    const CEnumToText names("a;b;c", 1);
    ExpectTexts(names, {
                           {1.0f, "a"},
                           {0.6f, "a"},
                           {2.4f, "b"},
                           {3.4f, "c"},
                           {3.5f, kOut},
                           {0.0f, kOut},
                           {std::numeric_limits<float>::quiet_NaN(), kOut},
                           {std::numeric_limits<float>::infinity(), kOut},
                           {1e10f, kOut},
                           {-1e10f, kOut},
                       });
}

// Rounding goes to the nearest integer below zero too, so that every integer value names its own
// entry.
TEST(CEnumToText, NegativeValuesRoundToTheNearestName)
{
    // The list starts at -2: -0.7 rounds to -1, the second entry, while -2.6 rounds to -3, before
    // the first.
    const CEnumToText names("minus two;minus;zero;plus", -2);
    ExpectTexts(names, {
                           {-2.0f, "minus two"},
                           {-1.0f, "minus"},
                           {-0.7f, "minus"},
                           {-0.4f, "zero"},
                           {0.0f, "zero"},
                           {1.0f, "plus"},
                           {-2.6f, kOut},
                       });
}

TEST(CEnumToText, IndexesFarFromTheFirstValueAreOutOfBounds)
{
    // The distance from the first value does not fit an int here: 0 - INT_MIN is 2147483648. It
    // must not wrap round to a valid index.
    ExpectTexts(CEnumToText("a", INT_MIN), {{0.0f, kOut}, {-2147483648.0f, "a"}});
    ExpectTexts(CEnumToText("a", INT_MAX), {{-2.0f, kOut}});
}

TEST(CEnumToText, ListSplitting)
{
    ExpectTexts(CEnumToText("a;;b", 0), {{0.0f, "a"}, {1.0f, ""}, {2.0f, "b"}, {3.0f, kOut}});
    // A semicolon separates entries and does not end them, so "a;" has two and the value 2 is
    // already outside.
    ExpectTexts(CEnumToText("a;", 0), {{1.0f, ""}, {2.0f, kOut}});
    ExpectTexts(CEnumToText(";", 0), {{0.0f, ""}, {1.0f, ""}, {2.0f, kOut}});
    ExpectTexts(CEnumToText("", 0), {{0.0f, kOut}});
    ExpectTexts(CEnumToText(nullptr, 0), {{0.0f, kOut}});
}

TEST(CEnumToText, SetListReplacesNamesAndFirstValue)
{
    CEnumToText names("one;two;three;four;five", 0);
    names.SetList("Off;On", 1);
    // The new list is shorter, and 3 is out of bounds because nothing of the old five names
    // remains.
    ExpectTexts(names, {{0.0f, kOut}, {1.0f, "Off"}, {2.0f, "On"}, {3.0f, kOut}});
    names.SetList("P-Cosine;Cosine;Linear;Square;Sine", 0);
    ExpectTexts(names, {{2.0f, "Linear"}, {4.0f, "Sine"}});
}

TEST(CEnumToText, CloneIsIndependent)
{
    CEnumToText names("Off;On", 0);
    std::unique_ptr<IParamValueToText> clone(names.Clone());
    names.SetList("x", 5);
    // The clone keeps its own names and first value after the original is given a new list.
    ExpectTexts(*clone, {{0.0f, "Off"}, {1.0f, "On"}});
}
