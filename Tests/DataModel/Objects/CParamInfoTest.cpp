/*
 * Checks the description of a parameter: type, range, default, texts and the formatter that turns
 * a value into text. Setters differ in when they notify: numbers and type only on a change, texts
 * and formatter on each call, and a whole-description copy once. An ownership flag decides whether
 * the description deletes the formatter it is given, and copies hold clones of their own. Counting
 * formatters make the deletions and clones visible, and event counters show the notifications
 * since the last Take.
 */
#include "Support/EventCounter.h"
#include "DataModel/ValueToTextHelpers.h"

#include "Orvak/DataModel/Objects/CParamInfo.h"
#include "Orvak/DataModel/Objects/CParamValueToText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

using namespace Orvak::DataModel::Objects;
using OrvakTest::CCountingValueToText;
using OrvakTest::CEventCounter;
using OrvakTest::TextOf;

namespace
{
// Compares unequal to every number and to itself, so it is neither less nor greater than a stored
// value.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// With a flag of 1 the description takes over the formatter and deletes it; without a formatter it
// uses the default for a continuous parameter.
CParamInfo MakeGain(IParamValueToText* valueToText = nullptr, int owned = 1)
{
    return CParamInfo(kParamTypeContinuous, -60.0f, 12.0f, 0.0f, "Gain", "dB", "Output gain", valueToText, owned);
}

// Formatters are compared by the text they give for 1.25 and not by address, because a copy holds
// a clone.
void ExpectSameFields(const IConstParamInfo& info, const IConstParamInfo& expected)
{
    EXPECT_EQ(info.GetType(), expected.GetType());
    EXPECT_STREQ(info.GetName(), expected.GetName());
    EXPECT_STREQ(info.GetUnit(), expected.GetUnit());
    EXPECT_STREQ(info.GetComment(), expected.GetComment());
    EXPECT_EQ(info.GetMin(), expected.GetMin());
    EXPECT_EQ(info.GetMax(), expected.GetMax());
    EXPECT_EQ(info.GetDefault(), expected.GetDefault());
    EXPECT_EQ(TextOf(info.GetValueToText(), 1.25f), TextOf(expected.GetValueToText(), 1.25f));
}
} // namespace

TEST(CParamInfo, DefaultFormatterFollowsTheType)
{
    struct Case
    {
        int type;
        float value;
        const char* text;
    };
    // The default formatter is picked from the type: boolean, integer and trigger print a whole
    // number, so 3.6 becomes "4", while continuous prints two decimals.
    const Case cases[] = {
        {kParamTypeBoolean, 0.6f, "1"},
        {kParamTypeInteger, 3.6f, "4"},
        {kParamTypeContinuous, 3.6f, "3.60"},
        {kParamTypeTrigger, 0.4f, "0"},
        {7, 3.6f, "3.60"}, // an unknown code is kept and formats as continuous
    };
    for (const Case& c : cases)
    {
        const CParamInfo info(c.type, 0.0f, 10.0f, 0.0f, "p", nullptr, nullptr, nullptr, 0);
        EXPECT_EQ(info.GetType(), c.type);
        EXPECT_EQ(TextOf(info.GetValueToText(), c.value), c.text) << "type " << c.type;
    }
}

TEST(CParamInfo, EmptyDescriptionAndNullTexts)
{
    // A default-constructed description has empty texts, whereas null texts passed in explicitly
    // are kept as null.
    const CParamInfo empty;
    EXPECT_EQ(empty.GetType(), kParamTypeContinuous);
    EXPECT_STREQ(empty.GetName(), "");
    EXPECT_STREQ(empty.GetUnit(), "");
    EXPECT_STREQ(empty.GetComment(), "");
    EXPECT_EQ(empty.GetMin(), 0.0f);
    EXPECT_EQ(empty.GetMax(), 0.0f);
    EXPECT_EQ(empty.GetDefault(), 0.0f);

    CParamInfo info(kParamTypeInteger, 0.0f, 1.0f, 0.0f, nullptr, nullptr, nullptr, nullptr, 1);
    EXPECT_EQ(info.GetName(), nullptr);
    EXPECT_EQ(info.GetUnit(), nullptr);
    EXPECT_EQ(info.GetComment(), nullptr);
    // Copies keep null texts null.
    const CParamInfo copy(info);
    EXPECT_EQ(copy.GetName(), nullptr);
    // Fills the unit with "dB" first, so that the null found afterwards must have come through
    // SetInfo from the copy.
    info.SetInfo(MakeGain());
    info.SetInfo(copy);
    EXPECT_EQ(info.GetUnit(), nullptr);
}

// Numbers take only a value less or greater than the stored one.
TEST(CParamInfo, NumberSettersNotifyOnlyOnRealChange)
{
    using Getter = float (CParamInfo::*)() const;
    using Setter = void (CParamInfo::*)(float);
    struct Field
    {
        const char* name;
        Getter get;
        Setter set;
    };
    // Member pointers let the same cases run against each of the three numbers, whose setters
    // follow one rule.
    const Field fields[] = {
        {"min", &CParamInfo::GetMin, &CParamInfo::SetMin},
        {"default", &CParamInfo::GetDefault, &CParamInfo::SetDefault},
        {"max", &CParamInfo::GetMax, &CParamInfo::SetMax},
    };
    struct Case
    {
        float initial;
        float set;
        bool notifies;
        float stored; // NaN: a NaN stays stored
    };
    // A NaN is neither less nor greater than 1, so it is ignored; for the same reason a stored NaN
    // cannot be replaced by 2. Negative zero equals zero and changes nothing, while infinity is
    // accepted as an ordinary smaller value.
    const Case cases[] = {
        {1.0f, 1.0f, false, 1.0f},
        {1.0f, 2.0f, true, 2.0f},
        {1.0f, kNaN, false, 1.0f},
        {kNaN, 2.0f, false, kNaN},
        {0.0f, -0.0f, false, 0.0f},
        {1.0f, -INFINITY, true, -INFINITY},
    };
    for (const Field& field : fields)
    {
        for (const Case& c : cases)
        {
            // All three numbers start at the same value, so the case holds whichever field is
            // under test.
            CParamInfo info(kParamTypeContinuous, c.initial, c.initial, c.initial, "p", "", "", nullptr, 1);
            CEventCounter changes(info.GetInfoChangedEventProvider());
            (info.*field.set)(c.set);
            EXPECT_EQ(changes.GetCount(), c.notifies ? 1 : 0) << field.name << ": " << c.initial << " -> " << c.set;
            const float stored = (info.*field.get)();
            // A NaN never equals itself, so an equality check would fail even when the right value
            // is stored.
            if (std::isnan(c.stored))
                EXPECT_TRUE(std::isnan(stored)) << field.name;
            else
                EXPECT_EQ(stored, c.stored) << field.name << ": " << c.initial << " -> " << c.set;
        }
    }
}

TEST(CParamInfo, RangeIsStoredInAnyOrder)
{
    // The minimum lies above the maximum and the default outside both. Nothing is swapped or
    // clamped, neither here nor by the setter, so users of a description cannot rely on min <=
    // max.
    CParamInfo info(kParamTypeContinuous, 5.0f, 1.0f, 9.0f, "p", "", "", nullptr, 1);
    info.SetMax(-3.0f);
    EXPECT_EQ(info.GetMin(), 5.0f);
    EXPECT_EQ(info.GetMax(), -3.0f);
    EXPECT_EQ(info.GetDefault(), 9.0f);
}

TEST(CParamInfo, TypeNotifiesOnChangeAndKeepsTheFormatter)
{
    CParamInfo info = MakeGain();
    CEventCounter changes(info.GetInfoChangedEventProvider());
    info.SetType(kParamTypeContinuous);
    EXPECT_EQ(changes.Take(), 0);
    info.SetType(kParamTypeInteger);
    EXPECT_EQ(changes.Take(), 1);
    EXPECT_EQ(info.GetType(), kParamTypeInteger);
    // A description built as an integer would print "4". Changing the type later leaves the
    // formatter chosen at construction in place.
    EXPECT_EQ(TextOf(info.GetValueToText(), 3.6f), "3.60");
}

// Texts are not compared with the stored ones, so an equal text notifies too. A setter may receive
// the pointer its own getter returned, so it has to copy the new text before it frees the old one.
TEST(CParamInfo, TextSettersReplaceAndNotifyOnEveryCall)
{
    CParamInfo info = MakeGain();
    CEventCounter changes(info.GetInfoChangedEventProvider());

    info.SetName("Gain");
    EXPECT_EQ(changes.Take(), 1);
    // The description's own texts handed back in.
    info.SetName(info.GetName());
    info.SetUnit(info.GetUnit());
    info.SetComment(info.GetComment());
    EXPECT_EQ(changes.Take(), 3);
    EXPECT_STREQ(info.GetName(), "Gain");
    EXPECT_STREQ(info.GetUnit(), "dB");
    EXPECT_STREQ(info.GetComment(), "Output gain");

    info.SetUnit(nullptr);
    EXPECT_EQ(info.GetUnit(), nullptr);
    EXPECT_EQ(changes.Take(), 1);
}

TEST(CParamInfo, FormatterOwnership)
{
    // Baseline for the counts below, so that instances alive elsewhere do not matter.
    const int live = CCountingValueToText::LiveCount();
    {
        CParamInfo info = MakeGain(new CCountingValueToText("owned"), 1);
        CEventCounter changes(info.GetInfoChangedEventProvider());

        CCountingValueToText borrowed("borrowed");
        // Replacing the formatter deletes the owned one. The flag 0 leaves the new one with the
        // caller, so the single extra instance is `borrowed`.
        info.SetValueToText(&borrowed, 0);
        EXPECT_EQ(CCountingValueToText::LiveCount(), live + 1); // the owned one is gone
        EXPECT_EQ(TextOf(info.GetValueToText(), 0.0f), "borrowed");
        EXPECT_EQ(changes.Take(), 1);

        auto* owned = new CCountingValueToText("again");
        info.SetValueToText(owned, 1);
        // Handing the held formatter in again must not delete it under the holder.
        info.SetValueToText(owned, 1);
        EXPECT_EQ(TextOf(info.GetValueToText(), 0.0f), "again");
        EXPECT_EQ(changes.Take(), 2);

        // A null formatter gives the type's default back.
        info.SetValueToText(nullptr, 0);
        EXPECT_EQ(TextOf(info.GetValueToText(), 3.6f), "3.60");
        EXPECT_EQ(CCountingValueToText::LiveCount(), live + 1);

        // Leaves the scope with a borrowed formatter held. `borrowed` is destroyed before `info`,
        // so the description's destructor must neither delete nor use it.
        info.SetValueToText(&borrowed, 0);
    }
    EXPECT_EQ(CCountingValueToText::LiveCount(), live);
}

TEST(CParamInfo, CopyOwnsACloneThatOutlivesTheSource)
{
    CCountingValueToText borrowed("shared");
    // Taken after `borrowed` exists, so the later difference counts only clones.
    const int live = CCountingValueToText::LiveCount();
    auto source = std::make_unique<CParamInfo>(kParamTypeContinuous, -60.0f, 12.0f, 0.0f, "Gain", "dB", "Output gain",
                                               &borrowed, 0);

    const CParamInfo copy(*source);
    // The cast selects the constructor that takes the interface. Both ways of copying make a
    // clone, hence two more instances, although the source itself only borrows its formatter.
    const CParamInfo fromInterface(static_cast<const IConstParamInfo&>(*source));
    EXPECT_EQ(CCountingValueToText::LiveCount(), live + 2);
    EXPECT_NE(&copy.GetValueToText(), &borrowed);
    ExpectSameFields(copy, *source);
    ExpectSameFields(fromInterface, *source);

    // Were the copy to share texts or formatter with the source, reading it after this would touch
    // freed memory.
    source.reset();
    EXPECT_EQ(TextOf(copy.GetValueToText(), 0.0f), "shared");
}

TEST(CParamInfo, CopyHasNoListeners)
{
    CParamInfo source = MakeGain();
    CEventCounter sourceChanges(source.GetInfoChangedEventProvider());
    CParamInfo copy(source);
    // The copy starts without listeners, so its changes do not reach the counter attached to the
    // source.
    copy.SetName("Copy");
    copy.SetMin(-1.0f);
    EXPECT_EQ(sourceChanges.GetCount(), 0);
}

// SetInfo and assignment copy everything, keep the target's listeners and notify once, even when
// nothing changed.
TEST(CParamInfo, SetInfoCopiesEverythingAndNotifiesOnce)
{
    // Differs from the source in type, range, texts and formatter, so a field left out of the copy
    // would show.
    CParamInfo target(kParamTypeInteger, 0.0f, 1.0f, 0.0f, "t", nullptr, "c", new CCountingValueToText("old"), 1);
    CEventCounter changes(target.GetInfoChangedEventProvider());
    const CParamInfo source = MakeGain(new CParamValueToText("%.1f", false, "{value} dB"), 1);

    target = source;
    ExpectSameFields(target, source);
    // Both descriptions own their formatter; sharing one would have it deleted twice.
    EXPECT_NE(&target.GetValueToText(), &source.GetValueToText());
    EXPECT_EQ(changes.Take(), 1);

    target.SetInfo(source);
    EXPECT_EQ(changes.Take(), 1);

    target = static_cast<const IConstParamInfo&>(source);
    EXPECT_EQ(changes.Take(), 1);

    const CParamInfo& self = target;
    // Assigning a description to itself must not lose the texts or the formatter while replacing
    // them, and it still notifies once.
    target = self;
    ExpectSameFields(target, source);
    EXPECT_EQ(changes.Take(), 1);
}
