/*
 * Checks the string parameters: when they notify, that they keep their own copy of the text, and
 * how null is treated as empty. CCaptureString ignores a text equal to the one it holds, while
 * CCaptureText notifies on every call. The builder is a string parameter that turns a list
 * separated by semicolons into names for the values of a numeric parameter's description.
 */
#include "Support/EventCounter.h"
#include "DataModel/ValueToTextHelpers.h"

#include "Orvak/Core/TCommand.h"
#include "Orvak/DataModel/CCaptureText.h"
#include "Orvak/DataModel/Objects/CCaptureString.h"
#include "Orvak/DataModel/Objects/CParamInfo.h"
#include "Orvak/DataModel/Objects/CParamTextEnumValueBuilderString.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

using namespace Orvak::DataModel::Objects;
using Orvak::DataModel::CCaptureText;
using OrvakTest::CEventCounter;
using OrvakTest::TextOf;

namespace
{
// Records what StoreValue sees and what the value-changed listeners see afterwards.
class CRecordingString : public CCaptureString
{
public:
    // Listens to its own change event, so that storing and notifying land in one log and their
    // order can be compared.
    CRecordingString() { GetValueChangedEventProvider().AddListener(m_listener); }
    ~CRecordingString() override { GetValueChangedEventProvider().RemoveListener(m_listener); }

    std::vector<std::string> m_log;

protected:
    void StoreValue(const char* text) override
    {
        // A null text reaches StoreValue unchanged, and appending a null pointer to a std::string
        // is undefined, so it is replaced by a readable mark.
        m_log.push_back(std::string("store ") + (text ? text : "(null)"));
        CCaptureString::StoreValue(text);
    }

private:
    void OnValueChanged() { m_log.push_back(std::string("changed ") + GetValue()); }

    Orvak::Core::TCommand<CRecordingString> m_listener{this, &CRecordingString::OnValueChanged};
};

CParamInfo MakeEnumParam(float min)
{
    // The range spans three whole values, one for each of the three names that the test installs.
    return CParamInfo(kParamTypeInteger, min, min + 2.0f, min, "Law", nullptr, nullptr, nullptr, 1);
}
} // namespace

TEST(CCaptureString, NotifiesOnlyRealChanges)
{
    CCaptureString text;
    EXPECT_STREQ(text.GetValue(), "");
    CEventCounter changed(text.GetValueChangedEventProvider());
    // Null and "" both equal the empty text at the start, so neither counts as a change.
    text.SetValue(nullptr);
    text.SetValue("");
    EXPECT_EQ(changed.Take(), 0);
    EXPECT_STREQ(text.GetValue(), "");

    text.SetValue("abc");
    text.SetValue("abc");
    EXPECT_EQ(changed.Take(), 1);
    text.SetValue(nullptr);
    EXPECT_EQ(changed.Take(), 1);
    EXPECT_STREQ(text.GetValue(), "");
}

TEST(CCaptureString, StoreValueSeesEachAcceptedTextOnceBeforeListeners)
{
    CRecordingString text;
    text.SetValue("a");
    text.SetValue("a");
    text.SetValue(nullptr);
    // The second "a" appears nowhere because it is rejected before StoreValue. The null is
    // accepted as it differs from "a", and listeners then read it as an empty text.
    const std::vector<std::string> expected = {"store a", "changed a", "store (null)", "changed "};
    EXPECT_EQ(text.m_log, expected);
}

TEST(CConstCaptureString, HoldsACopyOfItsText)
{
    std::string source = "http://example.invalid";
    const CConstCaptureString text(source.c_str());
    // Overwrites the caller's buffer, which would show through if only the pointer had been kept.
    source.assign("changed");
    EXPECT_STREQ(text.GetValue(), "http://example.invalid");
    EXPECT_STREQ(CConstCaptureString(nullptr).GetValue(), "");
    EXPECT_STREQ(text.GetInfo().GetDefault(), "");
}

TEST(CCaptureText, NotifiesOnEveryCall)
{
    CCaptureText text("abc");
    CEventCounter changed(text.GetValueChangedEventProvider());
    text.SetValue("abc");
    text.SetValue("abc");
    EXPECT_EQ(changed.Take(), 2);
    text.SetValue(nullptr);
    EXPECT_STREQ(text.GetValue(), "");

    CEventCounter started(text.GetCaptureEventProvider());
    CEventCounter released(text.GetReleaseEventProvider());
    text.Capture();
    text.Capture();
    text.Release();
    text.Release();
    // Capture and release notify only when the state changes, unlike SetValue of the same object.
    EXPECT_EQ(started.Take(), 1);
    EXPECT_EQ(released.Take(), 1);
}

TEST(CParamTextEnumValueBuilderString, InstallsTheNamesAndOutlivesNothing)
{
    CParamInfo info = MakeEnumParam(0.0f);
    CEventCounter infoChanged(info.GetInfoChangedEventProvider());
    {
        CParamTextEnumValueBuilderString builder(&info);
        // Renames the builder's own description; the one it builds for must not report a change.
        builder.GetInfo().SetName("Enum Values");
        EXPECT_EQ(infoChanged.Take(), 0);
        builder.SetValue("P-Cosine;Cosine;Linear");
        EXPECT_EQ(infoChanged.Take(), 1);
        builder.SetValue("P-Cosine;Cosine;Linear");
        EXPECT_EQ(infoChanged.Take(), 0);
        EXPECT_STREQ(builder.GetValue(), "P-Cosine;Cosine;Linear");
    }
    // The builder is gone; the description still owns working names.
    EXPECT_EQ(TextOf(info.GetValueToText(), 0.0f), "P-Cosine");
    EXPECT_EQ(TextOf(info.GetValueToText(), 1.0f), "Cosine");
    EXPECT_EQ(TextOf(info.GetValueToText(), 2.0f), "Linear");
    // The names count up from the min, so 0, 1 and 2 are covered and 3 has none.
    EXPECT_EQ(TextOf(info.GetValueToText(), 3.0f), "Out Of Bounds");
    // A copied description must bring the names along, not just the numbers.
    const CParamInfo copy(info);
    EXPECT_EQ(TextOf(copy.GetValueToText(), 1.0f), "Cosine");
}

TEST(CParamTextEnumValueBuilderString, FirstNameStandsForTheMinTruncated)
{
    struct Case
    {
        float min;
        float value;
        const char* text;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The first name belongs to min + 0.5 cut to a whole number, and the others follow in steps of
    // one. For a min of 1.4 that is 1, so the value 2 gets the second name, "b".
    const Case cases[] = {
        {1.0f, 1.0f, "a"},
        {1.4f, 2.0f, "b"},   // 1.9 truncates to 1
        {1.6f, 2.0f, "a"},   // 2.1 truncates to 2
        {-0.7f, 0.0f, "a"},  // -0.2 truncates toward zero, to 0
        {-3.0f, -1.0f, "b"}, // -2.5 truncates to -2
        // NaN and mins beyond the int range make the smallest int the first value.
        {nan, -2147483648.0f, "a"},
        {3e9f, -2147483648.0f, "a"},
        {3e9f, 3e9f, "Out Of Bounds"},
    };
    for (const Case& c : cases)
    {
        // The max equals the min, yet "b" is still found one value further on: the number of names
        // sets the extent, not the range.
        CParamInfo info(kParamTypeInteger, c.min, c.min, c.min, nullptr, nullptr, nullptr, nullptr, 1);
        CParamTextEnumValueBuilderString builder(&info);
        builder.SetValue("a;b;c");
        EXPECT_EQ(TextOf(info.GetValueToText(), c.value), c.text) << "min " << c.min << " value " << c.value;
    }
}

TEST(CParamTextEnumValueBuilderString, WithoutDescriptionIsAPlainString)
{
    // A null description is allowed; the text is still stored and announced, and there is just
    // nothing to install names in.
    CParamTextEnumValueBuilderString builder(nullptr);
    CEventCounter changed(builder.GetValueChangedEventProvider());
    builder.SetValue("x;y");
    EXPECT_EQ(changed.Take(), 1);
    EXPECT_STREQ(builder.GetValue(), "x;y");
}
