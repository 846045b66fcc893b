/*
 * Checks Base64 encoding and decoding against known texts, by round trips and with malformed
 * input. The helpers take ownership of the arrays that the two functions return and copy them into
 * strings. A null result from decoding means refusal, so an empty text has to give a block that is
 * not null.
 */
#include "Orvak/Serialization/Base64.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace Orvak::Serialization;

namespace
{
// The result is copied up to its NUL before the array is freed, so the encoder must terminate its
// text.
std::string Encode(const std::string& bytes)
{
    std::unique_ptr<char[]> text(Base64Encode(reinterpret_cast<const unsigned char*>(bytes.data()),
                                              static_cast<unsigned>(bytes.size())));
    return text.get();
}

// The decoded bytes; false when the text is refused.
bool Decode(const char* text, std::string& bytes)
{
    // No decoded block can have this size, so finding it again after a refusal shows that nothing
    // was written to it.
    int size = -7;
    std::unique_ptr<unsigned char[]> data(static_cast<unsigned char*>(Base64Decode(text, size)));
    if (!data)
    {
        EXPECT_EQ(size, -7) << "a refused text must leave the size untouched";
        return false;
    }
    bytes.assign(reinterpret_cast<const char*>(data.get()), static_cast<size_t>(size));
    return true;
}
} // namespace

TEST(Base64, EncodesAndDecodesTheStandardAlphabetWithPadding)
{
    // The bytes 00 FF FE split into the six-bit values 0, 15, 63 and 62, which give "AP/+" and so
    // reach both symbols of the alphabet. That string needs its explicit length, since it begins
    // with a NUL.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},          {"a", "YQ=="},        {"ab", "YWI="},    {"abc", "YWJj"},
        {"abcd", "YWJjZA=="}, {std::string("\x00\xFF\xFE", 3), "AP/+"}, {"\xFB\xEF", "++8="},
    };
    for (const auto& [bytes, text] : cases)
    {
        EXPECT_EQ(Encode(bytes), text);
        // A starting text that no case decodes to, so the empty case passes only if the decoder's
        // result was really stored.
        std::string decoded = "unset";
        ASSERT_TRUE(Decode(text.c_str(), decoded)) << text;
        EXPECT_EQ(decoded, bytes) << text;
    }
}

TEST(Base64, EveryByteValueAndTailLengthRoundTrips)
{
    std::string all;
    for (int i = 0; i < 256; ++i)
        all.push_back(static_cast<char>(i));
    // Lengths rise one by one up to 16, which meets each padding form several times, and then in
    // growing steps: 18 follows 16, and 35 follows 32.
    for (size_t length = 0; length <= all.size(); length += 1 + length / 16)
    {
        const std::string bytes = all.substr(all.size() - length);
        std::string decoded;
        ASSERT_TRUE(Decode(Encode(bytes).c_str(), decoded)) << length;
        EXPECT_EQ(decoded, bytes) << length;
    }
}

TEST(Base64, EmptyTextGivesAnEmptyBlockThatIsNotNull)
{
    int size = -1;
    std::unique_ptr<unsigned char[]> data(static_cast<unsigned char*>(Base64Decode("", size)));
    EXPECT_NE(data, nullptr);
    EXPECT_EQ(size, 0);
}

TEST(Base64, RefusesTextsThatAreNotWellFormed)
{
    // Apart from null, "YWJjZ" and "YWJ", these texts have a length divisible by 4, so their
    // refusal must come from the characters or the padding.
    const char* refused[] = {
        nullptr,
        "YWJjZ",        // length not a multiple of 4
        "YWJ",
        "YW J",         // white space
        "YW!j",         // outside the alphabet
        "YWJ\xC3\xA9j==", // bytes of 128 and above
        "\x80\x80\x80\x80",
        "YQ==YWJj",     // padding before the end
        "Y===",
        "=WJj",
        "YW=j",         // a padded third character with a fourth one
    };
    for (const char* text : refused)
    {
        std::string decoded;
        EXPECT_FALSE(Decode(text, decoded)) << (text ? text : "null");
    }
}
