/*
 * Checks how a font manager shares one native font among users whose descriptions agree on face
 * name, height, weight, italic and escapement. A share is taken either directly with GetFont, to
 * be paired with ReleaseFont, or by a CSharedFont when it is asked for its native font, and the
 * entry goes away with its last share. Apart from the process-wide instance at the end, the tests
 * build a local manager, declared before the shared fonts that point to it so that it outlives
 * them.
 */
#include "Orvak/Graphics/CFont.h"
#include "Orvak/Graphics/CFontManager.h"
#include "Orvak/Graphics/CSharedFont.h"
#include "Platform/Graphics/Font.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Orvak::Graphics;

namespace
{
CFontDescription Description(const char* face, int height)
{
    CFontDescription description;
    description.SetFaceName(face);
    description.SetHeight(height);
    return description;
}
} // namespace

TEST(FontManager, FontsDifferingOnlyOutsideTheKeyShareOneEntry)
{
    CFontManager manager;
    CFontDescription plain = Description("DejaVu Sans", 16);
    CFontDescription underlined = Description("DejaVu Sans", 16);
    underlined.SetUnderline(true);
    underlined.SetQuality(3);
    underlined.SetWidth(7);
    underlined.SetStrikeOut(true);
    {
        CSharedFont a(&manager, plain);
        CSharedFont b(&manager, underlined);
        NativeFont na = a.GetNativeFont();
        NativeFont nb = b.GetNativeFont();
        ASSERT_NE(na, nullptr);
        EXPECT_EQ(na, nb);
        EXPECT_EQ(manager.GetEntryCount(), 1u);
        EXPECT_EQ(manager.GetShareCount(plain), 2);
        // Asking again takes no further share.
        EXPECT_EQ(a.GetNativeFont(), na);
        EXPECT_EQ(manager.GetShareCount(plain), 2);
        // Shares are counted apart from the native reference count: two users here, yet a single
        // reference on the font.
        EXPECT_EQ(Platform::Runtime::RetainCount(na), 1);
    }
    // Both shared fonts have left their scope and given back their shares. Asking for the share
    // count of a description without an entry gives 0.
    EXPECT_EQ(manager.GetEntryCount(), 0u);
    EXPECT_EQ(manager.GetShareCount(plain), 0);
}

TEST(FontManager, EachKeyFieldMakesItsOwnEntry)
{
    CFontManager manager;
    const CFontDescription base = Description("DejaVu Sans", 16);
    std::unique_ptr<CFontDescription> variants[5];
    for (auto& variant : variants)
        variant = std::make_unique<CFontDescription>(base);
    // Each variant differs from base in one field, so base and variants make 1 + 5 = 6 entries. A
    // field dropped from the key would merge its variant with base and leave 5.
    variants[0]->SetFaceName("DejaVu Serif");
    variants[1]->SetHeight(17);
    variants[2]->SetWeight(700);
    variants[3]->SetItalic(true);
    variants[4]->SetEscapement(90.0f);

    manager.GetFont(base);
    for (const auto& variant : variants)
        manager.GetFont(*variant);
    EXPECT_EQ(manager.GetEntryCount(), 6u);
    manager.ReleaseFont(base);
    for (const auto& variant : variants)
        manager.ReleaseFont(*variant);
    EXPECT_EQ(manager.GetEntryCount(), 0u);
}

TEST(FontManager, ReleasingTheLastUserRemovesTheEntryAndTheNextGetMakesANewFont)
{
    CFontManager manager;
    const CFontDescription description = Description("DejaVu Serif", 20);
    NativeFont first = manager.GetFont(description);
    Platform::Runtime::Retain(first); // kept to compare against, and to see the release
    EXPECT_EQ(Platform::Runtime::RetainCount(first), 2);
    manager.ReleaseFont(description);
    EXPECT_EQ(Platform::Runtime::RetainCount(first), 1);
    EXPECT_EQ(manager.GetEntryCount(), 0u);

    NativeFont second = manager.GetFont(description);
    // The extra reference still keeps the first font alive, so its address cannot have been reused
    // and unequal pointers do prove a new font.
    EXPECT_NE(second, first);
    EXPECT_EQ(manager.GetShareCount(description), 1);
    manager.ReleaseFont(description);
    manager.ReleaseFont(description); // no entry: nothing happens
    Platform::Runtime::Release(first);
}

TEST(FontManager, ASharedFontWhoseDescriptionChangedGivesBackTheEntryItsHandleCameFrom)
{
    CFontManager manager;
    const CFontDescription small = Description("DejaVu Sans", 12);
    const CFontDescription large = Description("DejaVu Sans", 24);
    CSharedFont other(&manager, small);
    // This share keeps the entry for height 12 alive throughout, so the counts below show the
    // other font's share coming and going.
    other.GetNativeFont();
    {
        CSharedFont font(&manager, small);
        font.GetNativeFont();
        EXPECT_EQ(manager.GetShareCount(small), 2);

        font.SetHeight(24);
        EXPECT_EQ(manager.GetShareCount(small), 2) << "shares move only when the font is next asked";
        // Gives back the share under height 12 and takes one under 24; the native size is three
        // quarters of the height, 24 * 0.75 = 18.
        NativeFont native = font.GetNativeFont();
        EXPECT_EQ(manager.GetShareCount(small), 1);
        EXPECT_EQ(manager.GetShareCount(large), 1);
        EXPECT_DOUBLE_EQ(Platform::Graphics::GetFontSize(native), 18.0);

        // Changed again and destroyed without being asked: the share still goes back to the 24 entry.
        font.SetHeight(30);
    }
    // The share was returned under the description its handle was obtained with. Releasing by the
    // current height, 30, would miss the entry and leave the count for 24 at 1.
    EXPECT_EQ(manager.GetShareCount(large), 0);
    EXPECT_EQ(manager.GetShareCount(small), 1);
    EXPECT_EQ(manager.GetEntryCount(), 1u);
}

TEST(FontManager, ClonesAndCopiesTakeTheirOwnShares)
{
    CFontManager manager;
    const CFontDescription description = Description("DejaVu Sans Mono", 14);
    CSharedFont font(&manager, description);
    font.GetNativeFont();
    std::unique_ptr<IFont> clone(font.Clone());
    EXPECT_EQ(manager.GetShareCount(description), 1) << "a clone starts without a native font";
    EXPECT_EQ(clone->GetNativeFont(), font.GetNativeFont());
    EXPECT_EQ(manager.GetShareCount(description), 2);
    clone.reset();
    EXPECT_EQ(manager.GetShareCount(description), 1);
}

TEST(FontManager, HashesTheFaceNameAlone)
{
    // The order of the bytes matters: "ab" gives 97 * 5 + 98 = 583, where a plain sum would give
    // 195.
    const struct
    {
        const char* face;
        std::size_t hash;
    } cases[] = {{"", 0}, {"a", 97}, {"ab", 583}};
    for (const auto& c : cases)
    {
        CFontDescription description = Description(c.face, 10);
        EXPECT_EQ(CFontManager::HashKey(description), c.hash) << c.face;
        description.SetHeight(99);
        EXPECT_EQ(CFontManager::HashKey(description), c.hash) << c.face;
    }
    // Bytes count as signed characters: 0xC3 is -61.
    EXPECT_EQ(CFontManager::HashKey(Description("\xC3", 10)), static_cast<std::size_t>(-61));
}

TEST(FontManager, TheProcessWideManagerAlwaysHoldsTheDefaultFont)
{
    const IFontDescription& defaultDescription = CFont::GetDefaultFontDescription();
    CFontManager& manager = CFontManager::GetInstance();
    EXPECT_EQ(&manager, &CFontManager::GetInstance());
    // At least 1 rather than exactly 1, because this manager is shared by the whole process and
    // other users may hold shares too.
    EXPECT_GE(manager.GetShareCount(defaultDescription), 1);
}
