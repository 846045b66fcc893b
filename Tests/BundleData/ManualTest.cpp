// The user manual of the data folder, read back as text: it covers every row of the analyser and
// every item of the editor menu.

#include "BundleData/BundleDataSupport.h"

#include "Orvak/DataModel/Objects/IConstCurveInfo.h"
#include "Orvak/DataModel/Objects/IParamInfo.h"
#include "PluginsFilters/LumetraProDescription.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
// Line breaks and runs of blanks become one blank, so that a name broken over two lines is found.
std::string Flattened(const std::string& text)
{
    std::string flat;
    for (const char c : text)
    {
        const bool blank = c == ' ' || c == '\n' || c == '\t' || c == '\f' || c == '\r';
        if (!blank)
            flat += c;
        else if (!flat.empty() && flat.back() != ' ')
            flat += ' ';
    }
    return flat;
}

std::string Trimmed(const char* name)
{
    std::string text = name != nullptr ? name : "";
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

const std::string& ManualText()
{
    static const std::string text = [] {
        int status = 0;
        const std::string raw =
            BundleDataTests::RunProgram({"pdftotext", "-enc", "UTF-8", BundleDataTests::DataFile("manual.pdf"), "-"}, status);
        EXPECT_EQ(status, 0) << "pdftotext (poppler-utils) reads the manual";
        return Flattened(raw);
    }();
    return text;
}
} // namespace

TEST(Manual, NamesEveryInputOutputAndCurveOfTheAnalyser)
{
    const std::string& text = ManualText();
    ASSERT_FALSE(text.empty());
    std::vector<std::string> names;
    for (const auto* rows : {&PluginsFilters::GetLumetraProInputParamsInfo(), &PluginsFilters::GetLumetraProOutputParamsInfo()})
        for (int i = 0; i < rows->GetCount(); ++i)
            names.push_back(Trimmed(rows->GetItem(i).GetName()));
    const auto& curves = PluginsFilters::GetLumetraProCurvesInfo();
    for (int i = 0; i < curves.GetCount(); ++i)
        names.push_back(Trimmed(curves.GetItem(i).GetName()));
    for (const std::string& name : names)
        EXPECT_NE(text.find(name), std::string::npos) << name;
}

TEST(Manual, NamesEveryItemOfTheEditorMenu)
{
    const std::string& text = ManualText();
    for (const char* item : {"Factory Presets", "Set Preset Skin...", "Use Global Skin", "Undo", "Redo",
                             "Load Preset...", "Save Preset...", "Preset Settings...", "Global Settings...",
                             "User Manual", "Check for Updates", "Get More Skins", "Legal Information", "About"})
        EXPECT_NE(text.find(item), std::string::npos) << item;
}

// Units and ranges come from the analyser's own rows, as the editor shows them.
TEST(Manual, GivesUnitsRangesAndDefaults)
{
    const std::string& text = ManualText();
    for (const char* fact : {"Release: from 0 ms to 2000 ms, default 700 ms", "Precision: from 0% to 200%, default 100%",
                             "Gain: from -12.0 dB to +12.0 dB, default +0.0 dB",
                             "Pan Law: P-Cosine, Cosine or Linear, default P-Cosine",
                             "Position: from 150% L to 150% R.", "Correlation: from -1.00 to 1.00."})
        EXPECT_NE(text.find(fact), std::string::npos) << fact;
}

// Each page of the factory skin, as its Page choice names it, has a section of its own.
TEST(Manual, DescribesEveryPageOfTheFactorySkin)
{
    std::ifstream file(BundleDataTests::DataFile("Skins/default.xml"));
    const std::string skin((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::string key = "id=\"page\" name=\"Page\" type=\"enumeration\" enum_values=\"";
    const size_t start = skin.find(key);
    ASSERT_NE(start, std::string::npos) << "the skin's page choice";
    const size_t first = start + key.size();
    const std::string pages = skin.substr(first, skin.find('"', first) - first);
    const std::string& text = ManualText();
    for (size_t from = 0; from <= pages.size();)
    {
        const size_t end = std::min(pages.find(';', from), pages.size());
        const std::string heading = "The " + pages.substr(from, end - from) + " page";
        EXPECT_NE(text.find(heading), std::string::npos) << heading;
        from = end + 1;
    }
}
