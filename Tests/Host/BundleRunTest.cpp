// The host's run through the product's bundle, as a host drives it, against its run through the
// plug-in's internals in the host's own process.

#include "Host/CBundleAnalyser.h"
#include "Host/HostRun.h"
#include "PlugInLibrary/ControlValues.h"
#include "PluginsFilters/LumetraProDescription.h"
#include "Orvak/DataModel/Objects/IParamInfo.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

using namespace Host;

namespace
{
struct CRun
{
    int exitCode;
    std::string out;
    std::string err;
};

CRun RunHostWith(const std::vector<std::string>& args)
{
    std::ostringstream out;
    std::ostringstream err;
    const int exitCode = RunHost(args, out, err);
    return {exitCode, out.str(), err.str()};
}

std::vector<std::vector<std::string>> Rows(const std::string& csv)
{
    std::vector<std::vector<std::string>> rows;
    std::stringstream lines(csv);
    std::string line;
    while (std::getline(lines, line))
    {
        std::vector<std::string> fields;
        std::stringstream items(line);
        std::string field;
        while (std::getline(items, field, ','))
            fields.push_back(field);
        rows.push_back(fields);
    }
    return rows;
}

class BundleRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "velmora-run-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
    }
    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    // A short stereo file: a tone that moves from the left, through the centre, to out of phase.
    std::string WriteSmallFile()
    {
        const std::string path = (m_folder / "small.wav").string();
        SF_INFO info{};
        info.samplerate = 44100;
        info.channels = 2;
        info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
        EXPECT_NE(file, nullptr) << sf_strerror(nullptr);
        const int frames = 44100 * 3 / 4;
        std::vector<float> samples(static_cast<size_t>(frames) * 2);
        for (int i = 0; i < frames; ++i)
        {
            const float tone = 0.4f * static_cast<float>(std::sin(2.0 * 3.14159265358979 * 330.0 * i / 44100.0));
            const float along = static_cast<float>(i) / static_cast<float>(frames);
            samples[static_cast<size_t>(2 * i)] = tone;
            samples[static_cast<size_t>(2 * i + 1)] = tone * (2.0f * along - 1.0f);
        }
        if (file != nullptr)
        {
            sf_writef_float(file, samples.data(), frames);
            sf_close(file);
        }
        return path;
    }

    std::filesystem::path m_folder;
};
} // namespace

// Per row, each output control carries the very value the analyser computed in this process, as its
// control value; the CSV is the same text wherever a control value can carry the float (values very
// close to 0 fall between two control values' floats: there the text may differ in its last digits).
TEST_F(BundleRun, OutputControlsCarryTheAnalysersValues)
{
    const auto& outputs = PluginsFilters::GetLumetraProOutputParamsInfo();
    for (const std::string& file : {std::string(), WriteSmallFile()})
    {
        for (const char* block : {"512", "333"})
        {
            SCOPED_TRACE((file.empty() ? "the generated signal" : file) + ", blocks of " + block);
            std::vector<std::string> args = {"--csv", "--block", block, "--param", "Precision=200", "--param",
                                             "Pan Law=Linear"};
            if (!file.empty())
                args.push_back(file);
            std::vector<std::string> bundleArgs = args;
            bundleArgs.insert(bundleArgs.begin(), {"--bundle", ORVAK_TEST_PRODUCT_BUNDLE});
            args.insert(args.begin(), "--direct");
            const CRun direct = RunHostWith(args);
            const CRun bundle = RunHostWith(bundleArgs);
            ASSERT_EQ(direct.exitCode, kExitSuccess) << direct.err;
            ASSERT_EQ(bundle.exitCode, kExitSuccess) << bundle.err;
            const auto directRows = Rows(direct.out);
            const auto bundleRows = Rows(bundle.out);
            ASSERT_EQ(bundleRows.size(), directRows.size());
            ASSERT_GT(directRows.size(), 10u);
            EXPECT_EQ(bundleRows[0], directRows[0]) << "the header";
            int differing = 0;
            for (size_t row = 1; row < directRows.size(); ++row)
            {
                ASSERT_EQ(bundleRows[row].size(), directRows[row].size());
                ASSERT_EQ(bundleRows[row][0], directRows[row][0]) << "the time of row " << row;
                for (size_t column = 1; column < directRows[row].size(); ++column)
                {
                    const auto& info = outputs.GetItem(static_cast<int>(column - 1));
                    const float computed = std::strtof(directRows[row][column].c_str(), nullptr);
                    const float carried = std::strtof(bundleRows[row][column].c_str(), nullptr);
                    const int32_t expected = RealToControlValue(computed, info.GetMin(), info.GetMax());
                    ASSERT_EQ(RealToControlValue(carried, info.GetMin(), info.GetMax()), expected)
                        << "row " << row << ", column " << column;
                    if (ControlValueToFloat(expected, info.GetMin(), info.GetMax()) == computed)
                        ASSERT_EQ(bundleRows[row][column], directRows[row][column]) << "row " << row;
                    else
                        ++differing;
                }
            }
            EXPECT_LT(differing, 20);
        }
    }
}
