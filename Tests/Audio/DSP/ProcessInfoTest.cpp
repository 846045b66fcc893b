/*
 * Checks how a process description names its channels and that copies share no channel with their
 * source. Channel texts come from the arrays given; where an array is null, the count alone
 * decides how many default entries are made. The helper flattens a channel list into one string,
 * so a single comparison covers count, order and texts.
 */
#include "Orvak/Audio/DSP/CProcessInfo.h"

#include <gtest/gtest.h>

#include <string>

using namespace Orvak::Audio::DSP;

namespace
{
// "name/comment" of each channel, joined by ";".
template <class TInfo>
std::string Names(const Orvak::Containers::IConstVector<TInfo>& channels)
{
    std::string text;
    for (int i = 0; i < channels.GetCount(); ++i)
        text += std::string(i > 0 ? ";" : "") + channels.GetItem(i).GetName() + "/" + channels.GetItem(i).GetComment();
    return text;
}
} // namespace

TEST(CProcessInfo, NamesChannelsFromTheArraysOrByDefault)
{
    const CInputInfo stereo[2] = {CInputInfo("Left", "left channel"), CInputInfo("Right", nullptr)};
    const CProcessInfo analyser(2, 0, stereo, nullptr);
    EXPECT_EQ(Names(analyser.GetInputsInfo()), "Left/left channel;Right/");
    EXPECT_EQ(analyser.GetOutputsInfo().GetCount(), 0);

    const CProcessInfo plain(1, 2, nullptr, nullptr);
    EXPECT_EQ(Names(plain.GetInputsInfo()), "In/");
    EXPECT_EQ(Names(plain.GetOutputsInfo()), "Out/;Out/");

    const CProcessInfo none(-1, 0, nullptr, nullptr);
    EXPECT_EQ(none.GetInputsInfo().GetCount(), 0);
}

TEST(CProcessInfo, CopiesAreIndependentOfTheirSource)
{
    const COutputInfo outputs[1] = {COutputInfo("Mono", "sum")};
    const CInputInfo inputs[2] = {CInputInfo("Left", nullptr), CInputInfo("Right", nullptr)};
    CProcessInfo source(2, 1, inputs, outputs);
    // Copying through this reference uses the constructor that takes the interface, not the copy
    // constructor.
    const IProcessInfo& asInterface = source;
    CProcessInfo copy(asInterface);
    EXPECT_EQ(Names(copy.GetInputsInfo()), "Left/;Right/");
    EXPECT_EQ(Names(copy.GetOutputsInfo()), "Mono/sum");

    CProcessInfo second(copy);
    // The cast reaches the setter of the concrete type. Renaming after the second copy was made
    // shows that neither it nor the source shares this channel.
    dynamic_cast<COutputInfo&>(copy.GetOutputsInfo().GetItem(0)).SetName("Changed");
    EXPECT_EQ(Names(source.GetOutputsInfo()), "Mono/sum");
    EXPECT_EQ(Names(second.GetOutputsInfo()), "Mono/sum");
    EXPECT_EQ(Names(copy.GetOutputsInfo()), "Changed/sum");
}
