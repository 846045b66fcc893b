#include "Host/CParameterTable.h"
#include "Host/HostOptions.h"

#include "PluginsFilters/LumetraProDescription.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace Host;
using namespace PluginsFilters;

namespace
{
const CParameterTable& AnalyserParameters()
{
    static const CParameterTable table(GetLumetraProInputParamsInfo());
    return table;
}

struct AssignmentCase
{
    const char* text;
    // -1: refused, with a message that holds `message`.
    int index;
    float value;
    const char* message;
};

const AssignmentCase kAssignments[] = {
    {"Precision=200", kInputPrecision, 200.0f, ""},
    {"Precision=1e2", kInputPrecision, 100.0f, ""},
    {"Gain=+6", kInputGain, 6.0f, ""},
    {"Gain=-12", kInputGain, -12.0f, ""},
    {"  peak RESET = 0.5 ", kInputPeakReset, 0.5f, ""},
    // Enumerations by name, in any case, and by number.
    {"Pan Law=Linear", kInputPanLaw, 2.0f, ""},
    {"pan law=cosine", kInputPanLaw, 1.0f, ""},
    {"Pan Law=0", kInputPanLaw, 0.0f, ""},
    // Rows sharing a name, told apart by their order; the exact name keeps its trailing space.
    {"Position Amount #2=150", kInputMinPositionTransform + 1, 150.0f, ""},
    {"Position Amount #1=150", kInputPositionTransform + 1, 150.0f, ""},
    {"Position Offset#3=-200", kInputMaxPositionTransform + 2, -200.0f, ""},
    {"Position Reverse #3=1", kInputMaxPositionTransform, 1.0f, ""},
    // Switches and buttons by the words the editor and the manual give their states, in any case.
    {"Position Reverse #1=On", kInputPositionTransform, 1.0f, ""},
    {"position reverse #2 = off", kInputMinPositionTransform, 0.0f, ""},
    {"Reset Peak=ON", kInputResetPeak, 1.0f, ""},
    // Values with the unit the help and the editor print, with or without the blank.
    {"Gain=+6.0 dB", kInputGain, 6.0f, ""},
    {"Gain=-3db", kInputGain, -3.0f, ""},
    {"Precision=150%", kInputPrecision, 150.0f, ""},
    {"Precision=150 %", kInputPrecision, 150.0f, ""},
    {"Release = 300 ms ", kInputRelease, 300.0f, ""},
    {"Position Offset #2=-12.50 %", kInputMinPositionTransform + 2, -12.5f, ""},
    // Refused: out of range, with the valid range or values in the message.
    {"Precision=250", -1, 0.0f, "'Precision' takes 0 to 200 %; '250' is out of range"},
    {"Precision=-0.5", -1, 0.0f, "0 to 200 %"},
    {"Gain=12.5", -1, 0.0f, "-12 to 12 dB"},
    {"Pan Law=3", -1, 0.0f, "P-Cosine (0), Cosine (1) or Linear (2); '3' is out of range"},
    {"Pan Law=-1", -1, 0.0f, "out of range"},
    // Refused: not a value of the row.
    {"Pan Law=Stereo", -1, 0.0f, "P-Cosine (0), Cosine (1) or Linear (2); 'Stereo' is none of them"},
    {"Pan Law=1.5", -1, 0.0f, "whole numbers"},
    {"Position Reverse #1=0.5", -1, 0.0f, "whole numbers"},
    {"Precision=abc", -1, 0.0f, "'abc' is not one"},
    {"Precision=12abc", -1, 0.0f, "is not one"},
    {"Precision=+-3", -1, 0.0f, "is not one"},
    {"Precision=nan", -1, 0.0f, "is not one"},
    {"Precision=inf", -1, 0.0f, "is not one"},
    {"Precision=", -1, 0.0f, "needs a value: 0 to 200 %"},
    // A unit that is not the row's, or a unit alone, is no value of it.
    {"Gain=6 Hz", -1, 0.0f, "'Gain' takes a number, -12 to 12 dB; '6 Hz' is not one"},
    {"Gain=dB", -1, 0.0f, "'dB' is not one"},
    {"Precision=250 %", -1, 0.0f, "'250 %' is out of range"},
    {"Position Reverse #1=Yes", -1, 0.0f, "takes Off (0) or On (1); 'Yes' is none of them"},
    // A value name cut short, or mistyped, gets the names it may be.
    {"Pan Law=Lin", -1, 0.0f, "'Lin' is none of them; did you mean 'Linear'?"},
    {"Pan Law=cos", -1, 0.0f, "did you mean 'Cosine'?"},
    {"Pan Law=Linaer", -1, 0.0f, "did you mean 'Linear'?"},
    {"Position Reverse #1=of", -1, 0.0f, "did you mean 'Off'?"},
    // Refused: no such row, or not one row.
    {"Bogus=1", -1, 0.0f, "unknown parameter 'Bogus'"},
    // A slip of the keys gets the nearest names, a "#k" typed kept on them.
    {"Precison=100", -1, 0.0f, "unknown parameter 'Precison'; did you mean 'Precision'?"},
    {"Positon Offset #3=1", -1, 0.0f, "did you mean 'Position Offset #3'?"},
    {"Atack=1", -1, 0.0f, "did you mean 'Attack'?"},
    // A shared name alone, or a number past its rows, names the rows there are.
    {"Position Amount =150", -1, 0.0f,
     "'Position Amount' names 3 parameters, 'Position Amount #1' to 'Position Amount #3': add the number of the "
     "one you mean"},
    {"position reverse #4=1", -1, 0.0f,
     "there is no 'position reverse #4': 'Position Reverse #1' to 'Position Reverse #3' have that name"},
    {"Precision #2=1", -1, 0.0f, "there is no 'Precision #2': only one parameter has that name, 'Precision'"},
    {"Precision", -1, 0.0f, "NAME=VALUE"},
    {"=5", -1, 0.0f, "NAME=VALUE"},
};

// Names each case after its text in the test list.
void PrintTo(const AssignmentCase& c, std::ostream* out)
{
    *out << c.text;
}

class ParameterAssignment : public ::testing::TestWithParam<AssignmentCase>
{
};

INSTANTIATE_TEST_SUITE_P(Cases, ParameterAssignment, ::testing::ValuesIn(kAssignments));
} // namespace

TEST_P(ParameterAssignment, SetsTheNamedRowOrSaysWhatIsValid)
{
    const AssignmentCase& c = GetParam();
    int index = -1;
    float value = -99.0f;
    std::string error;
    const bool parsed = AnalyserParameters().ParseAssignment(c.text, index, value, error);
    if (c.index >= 0)
    {
        ASSERT_TRUE(parsed) << error;
        EXPECT_EQ(index, c.index);
        EXPECT_EQ(value, c.value);
    }
    else
    {
        EXPECT_FALSE(parsed) << "index " << index;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST(ParameterTable, LabelsEveryRowOnceAndListsThemWithTheirValues)
{
    const CParameterTable& table = AnalyserParameters();
    ASSERT_EQ(table.GetCount(), kLumetraProInputCount);
    EXPECT_EQ(table.GetLabel(kInputPrecision), "Precision");
    EXPECT_EQ(table.GetLabel(kInputPositionTransform + 1), "Position Amount #1");
    EXPECT_EQ(table.GetLabel(kInputMaxPositionTransform + 2), "Position Offset #3");

    // Every label finds its own row again.
    for (int i = 0; i < table.GetCount(); ++i)
    {
        int index = -1;
        std::string error;
        EXPECT_TRUE(table.FindParameter(table.GetLabel(i), index, error)) << error;
        EXPECT_EQ(index, i) << table.GetLabel(i);
    }

    std::ostringstream help;
    table.WriteHelp(help);
    EXPECT_NE(help.str().find("Pan Law              P-Cosine (0), Cosine (1) or Linear (2)  P-Cosine"),
              std::string::npos)
        << help.str();
    EXPECT_NE(help.str().find("Gain                 -12 to 12 dB"), std::string::npos) << help.str();
    EXPECT_NE(help.str().find("Position Reverse #2  Off (0) or On (1)"), std::string::npos) << help.str();

    // What the DEFAULT column prints, unit and all, is a value the row takes: its default.
    std::istringstream lines(help.str());
    std::string line;
    std::getline(lines, line);
    const size_t valuesAt = line.find("VALUES");
    const size_t defaultAt = line.find("DEFAULT");
    ASSERT_NE(defaultAt, std::string::npos) << line;
    int rows = 0;
    while (std::getline(lines, line))
    {
        SCOPED_TRACE(line);
        const std::string label = line.substr(2, valuesAt - 2);
        const std::string shown = line.substr(defaultAt);
        int index = -1;
        float value = 0.0f;
        std::string error;
        ASSERT_TRUE(table.ParseAssignment(label + "=" + shown, index, value, error)) << error;
        EXPECT_EQ(value, table.GetInfo(index).GetDefault());
        ++rows;
    }
    EXPECT_EQ(rows, table.GetCount());
}

namespace
{
struct OptionsCase
{
    std::vector<std::string> args;
    // Empty: accepted.
    const char* message;
};

const OptionsCase kRefusedOptions[] = {
    {{"--block", "0"}, "--block takes a whole number of frames from 1 to 65536, not '0'"},
    {{"--block=65537"}, "from 1 to 65536"},
    {{"--block", "12.5"}, "not '12.5'"},
    {{"--block"}, "option --block needs a value"},
    {{"--refresh", "0"}, "--refresh takes a rate in Hz above 0, not '0'"},
    {{"--refresh=nan"}, "above 0"},
    {{"--param"}, "option --param needs a value"},
    {{"--param", "Precision=300"}, "0 to 200 %"},
    {{"--state-in"}, "option --state-in needs a value"},
    {{"--state-out="}, "option --state-out needs a file name"},
    {{"--bogus"}, "unknown option '--bogus'"},
    {{"--csv=yes"}, "unknown option '--csv=yes'"},
    {{"one.wav", "two.wav"}, "'two.wav' is a second one"},
    {{"--bundle"}, "option --bundle needs a value"},
    {{"--bundle="}, "option --bundle needs a folder"},
    {{"--seed", "-1"}, "--seed takes a whole number"},
    {{"--seed=18446744073709551616"}, "--seed takes a whole number"},
    {{"--cc", "0,7,100"}, "a channel from 1 to 16"},
    {{"--cc", "17,7,100"}, "not '17,7,100'"},
    {{"--cc", "1,128,0"}, "not '1,128,0'"},
    {{"--cc", "1,7,-1"}, "not '1,7,-1'"},
    {{"--cc", "1,7"}, "CHANNEL,CONTROLLER,VALUE[@SECONDS]"},
    {{"--cc", "1,7,5,6"}, "not '1,7,5,6'"},
    {{"--cc", "1,7,5@-1"}, "not '1,7,5@-1'"},
    {{"--cc", "1,7,5@inf"}, "not '1,7,5@inf'"},
    {{"--direct=yes"}, "unknown option '--direct=yes'"},
    {{"--preset="}, "option --preset needs a name or a file name"},
    {{"--skin"}, "option --skin needs a value"},
    {{"--skin-param", "page"}, "--skin-param takes ID=VALUE: the id of a parameter of the skin and a number"},
    {{"--skin-param", "=1"}, "not '=1'"},
    {{"--skin-param", "page=inf"}, "not 'page=inf'"},
    {{"--skin-param=page=History"}, "not 'page=History'"},
    {{"--hold=yes"}, "unknown option '--hold=yes'"},
    {{"--skinparam", "page=1"}, "did you mean '--skin-param'?"},
    // An option that takes one value takes it once; the repeatable ones (--param, --cc, --skin-param)
    // are above.
    {{"--refresh", "10", "--refresh=20"}, "--refresh is given twice, '10' and '20'; it takes one"},
    {{"--seed", "1", "--validate", "--seed", "1"}, "--seed is given twice"},
    {{"--bundle=/a", "--bundle", "/b"}, "--bundle is given twice, '/a' and '/b'"},
    {{"--state-in", "a", "--state-out", "b", "--state-in", "c"}, "--state-in is given twice, 'a' and 'c'"},
    {{"--skin", "a.xml", "--preset", "P", "--skin=b.xml"}, "--skin is given twice"},
};
} // namespace

TEST(HostOptions, DefaultsAndEveryOptionForm)
{
    CHostOptions options;
    std::string error;
    ASSERT_TRUE(ParseHostOptions({}, AnalyserParameters(), options, error)) << error;
    EXPECT_EQ(options.audioFile, "");
    EXPECT_EQ(options.blockSize, 512);
    EXPECT_EQ(options.refreshRate, 30.0);
    EXPECT_FALSE(options.csv);
    EXPECT_FALSE(options.help);
    EXPECT_TRUE(options.parameters.empty());
    EXPECT_EQ(options.stateIn, "");
    EXPECT_EQ(options.stateOut, "");

    ASSERT_TRUE(ParseHostOptions({"--block", "256", "--refresh=12.5", "song.wav", "--csv", "--param",
                                  "Pan Law=Cosine", "--param=Precision=50", "--param", "Pan Law=2", "--state-in",
                                  "old.preset", "--state-out=new.preset"},
                                 AnalyserParameters(), options, error))
        << error;
    EXPECT_EQ(options.audioFile, "song.wav");
    EXPECT_EQ(options.stateIn, "old.preset");
    EXPECT_EQ(options.stateOut, "new.preset");
    EXPECT_EQ(options.blockSize, 256);
    EXPECT_EQ(options.refreshRate, 12.5);
    EXPECT_TRUE(options.csv);
    // In order, so that the later setting of a parameter wins when applied.
    ASSERT_EQ(options.parameters.size(), 3u);
    EXPECT_EQ(options.parameters[0].index, kInputPanLaw);
    EXPECT_EQ(options.parameters[0].value, 1.0f);
    EXPECT_EQ(options.parameters[1].index, kInputPrecision);
    EXPECT_EQ(options.parameters[1].value, 50.0f);
    EXPECT_EQ(options.parameters[2].value, 2.0f);

    // Without a table the parameters stay texts, for a bundle's instance to resolve.
    ASSERT_TRUE(ParseHostOptions({"--param", "Anything=at all", "--bundle", "/opt/b", "--direct", "--cc", "3,7,127",
                                  "--cc=16,0,0@1.5", "--validate", "--seed", "18446744073709551615"},
                                 nullptr, options, error))
        << error;
    EXPECT_EQ(options.parameterTexts, std::vector<std::string>{"Anything=at all"});
    EXPECT_TRUE(options.parameters.empty());
    EXPECT_EQ(options.bundle, "/opt/b");
    EXPECT_TRUE(options.direct);
    EXPECT_TRUE(options.validate);
    EXPECT_TRUE(options.seedGiven);
    EXPECT_EQ(options.seed, UINT64_MAX);
    ASSERT_EQ(options.controlChanges.size(), 2u);
    EXPECT_EQ(options.controlChanges[0].channel, 3);
    EXPECT_EQ(options.controlChanges[0].controller, 7);
    EXPECT_EQ(options.controlChanges[0].value, 127);
    EXPECT_EQ(options.controlChanges[0].seconds, 0.0);
    EXPECT_EQ(options.controlChanges[1].channel, 16);
    EXPECT_EQ(options.controlChanges[1].seconds, 1.5);

    // The editor's changes, in the order they are made whatever the order typed.
    ASSERT_TRUE(ParseHostOptions({"--skin-param", " zoom = 2.5 ", "--hold", "--skin=/x/small.xml", "--preset",
                                  "Linear Pan Law", "--skin-param=page=1"},
                                 nullptr, options, error))
        << error;
    EXPECT_EQ(options.preset, "Linear Pan Law");
    EXPECT_EQ(options.skin, "/x/small.xml");
    ASSERT_EQ(options.skinParams.size(), 2u);
    EXPECT_EQ(options.skinParams[0].id, "zoom");
    EXPECT_EQ(options.skinParams[0].value, 2.5);
    EXPECT_EQ(options.skinParams[1].id, "page");
    EXPECT_EQ(options.skinParams[1].value, 1.0);
    EXPECT_TRUE(options.hold);
    EXPECT_TRUE(options.ChangesEditor());

    ASSERT_TRUE(ParseHostOptions({"-h"}, AnalyserParameters(), options, error)) << error;
    EXPECT_TRUE(options.help);
    // After "--" a name that starts with "-" is a file.
    ASSERT_TRUE(ParseHostOptions({"--", "-take 2.wav"}, AnalyserParameters(), options, error)) << error;
    EXPECT_EQ(options.audioFile, "-take 2.wav");
}

TEST(HostOptions, RefusesBadOptionsWithAClearMessage)
{
    for (const OptionsCase& c : kRefusedOptions)
    {
        CHostOptions options;
        std::string error;
        EXPECT_FALSE(ParseHostOptions(c.args, AnalyserParameters(), options, error)) << c.args[0];
        EXPECT_NE(error.find(c.message), std::string::npos) << c.args[0] << ": " << error;
    }
}
