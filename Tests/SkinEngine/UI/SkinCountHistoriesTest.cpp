#include "SkinEngine/UI/GeneratedSkin.h"
#include "SkinEngine/UI/ShownSkinTestSupport.h"

#include "Orvak/DataModel/ICollection.h"
#include "Orvak/SkinEngine/Model/CSkinCollectionBase.h"
#include "Orvak/SkinEngine/Model/CSkinUICollectionItemFactory.h"
#include "Orvak/SkinEngine/Model/FindDictionaryObject.h"
#include "Orvak/SkinEngine/Model/ModelInterfaces.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define ORVAK_GENERATED_SKIN_DEATH_NOTE 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORVAK_GENERATED_SKIN_DEATH_NOTE 1
#endif
#endif
#ifdef ORVAK_GENERATED_SKIN_DEATH_NOTE
#include <sanitizer/common_interface_defs.h>
#endif

namespace
{
using OrvakTest::CSeededNumbers;
using OrvakTest::EWidgetHosting;
using OrvakTest::SGeneratedSkin;
using OrvakTest::SSkinShape;
using OrvakTest::SSkinValues;

// Skins made from seeds (GeneratedSkin.h), each shown, taken through changes of its counts, and compared
// byte for byte, and by size, with the same skin built with the values it ends at (and, where links set
// the counts, with the skin written at them too). A failure names the seed, the skin and the changes; a
// seed also names itself when the sanitizers end the process.
//
// A seed says what it makes: its millions the kind of case (the table below), the rest which one.
// ORVAK_GENERATED_SKIN=SEED runs that seed alone, whether or not the cases below make it; with
// ORVAK_GENERATED_SKIN_PICTURES=FOLDER, the pictures compared are written there, for the seed asked
// pass or fail, otherwise for each failure.
enum class EGeneratedTest
{
    kHistories,
    kFollowedValue,
    kLinkedCounts,
    kCountsSetByLinks,
    kSeveralWriters,
    kBesideChanges,
    kLinkTopologies,
    kLoops,
    kLoopsAcross,
};

constexpr EWidgetHosting kLightHosting = EWidgetHosting::kLight;
constexpr EWidgetHosting kNativeHosting = EWidgetHosting::kNative;
constexpr EWidgetHosting kMixedHosting = EWidgetHosting::kMixed;

struct SGeneratedKind
{
    EGeneratedTest test;
    const char* name;
    // How the skins host their widgets: the first `hostings` of these in turn, seed after seed.
    EWidgetHosting inTurn[3];
    int hostings;
    // The seeds of a case of the kind, and how far apart the first seeds of two cases lie.
    int perCase;
    int stride;
};

constexpr uint64_t kSeedsPerKind = 1000000;
// (The first two kinds make the seeds the test made before skins had other widgets than light ones. A
// skin of the last two costs as much as a few of the others: three or more skins are built and watched
// a history. A kind comes at the end, so that the seeds of those before it keep their skins.)
constexpr SGeneratedKind kGeneratedKinds[] = {
    {EGeneratedTest::kHistories, "a history of counts", {kLightHosting}, 1, 8, 8},
    {EGeneratedTest::kFollowedValue, "a count following a value", {kLightHosting}, 1, 4, 8},
    {EGeneratedTest::kHistories, "a history of counts", {kNativeHosting, kMixedHosting}, 2, 3, 3},
    {EGeneratedTest::kFollowedValue, "a count following a value", {kNativeHosting, kMixedHosting}, 2, 1, 1},
    {EGeneratedTest::kLinkedCounts, "counts linked to each other", {kLightHosting, kNativeHosting, kMixedHosting}, 3, 1,
     1},
    {EGeneratedTest::kCountsSetByLinks, "counts set by links", {kLightHosting, kNativeHosting, kMixedHosting}, 3, 2, 2},
    {EGeneratedTest::kSeveralWriters, "values that several writers set", {kLightHosting, kNativeHosting, kMixedHosting},
     3, 2, 2},
    {EGeneratedTest::kBesideChanges, "parts that a change does not reach", {kLightHosting, kNativeHosting, kMixedHosting},
     3, 2, 2},
    {EGeneratedTest::kLinkTopologies, "links of any shape", {kLightHosting, kNativeHosting, kMixedHosting}, 3, 2, 2},
    {EGeneratedTest::kLoops, "loops of links", {kLightHosting, kNativeHosting, kMixedHosting}, 3, 2, 2},
    {EGeneratedTest::kLoopsAcross, "loops across items and FOREACHes", {kLightHosting, kNativeHosting, kMixedHosting},
     3, 1, 1},
};
// As many as the test program's shards (the build sets both), so that each shard runs one case.
constexpr int kGeneratedCases = ORVAK_GENERATED_SKIN_CASES;

// The value of ORVAK_GENERATED_SKIN: none, a seed, or a text that names none.
struct SAskedSeed
{
    bool asked = false;
    bool valid = false;
    uint64_t seed = 0;
};

SAskedSeed AskedGeneratedSeed()
{
    const char* text = std::getenv("ORVAK_GENERATED_SKIN");
    if (text == nullptr || *text == '\0')
        return {};
    char* end = nullptr;
    const unsigned long long seed = std::strtoull(text, &end, 10);
    const bool digits = *text >= '0' && *text <= '9' && *end == '\0';
    return {true, digits && seed / kSeedsPerKind < std::size(kGeneratedKinds), seed};
}

const SGeneratedKind& GeneratedKindOf(uint64_t seed)
{
    return kGeneratedKinds[seed / kSeedsPerKind];
}

SSkinShape GeneratedShapeOf(uint64_t seed)
{
    const SGeneratedKind& kind = GeneratedKindOf(seed);
    return {kind.inTurn[seed % static_cast<uint64_t>(kind.hostings)], kind.test == EGeneratedTest::kFollowedValue,
            kind.test == EGeneratedTest::kLinkedCounts, kind.test == EGeneratedTest::kCountsSetByLinks,
            kind.test == EGeneratedTest::kSeveralWriters, kind.test == EGeneratedTest::kBesideChanges,
            kind.test == EGeneratedTest::kLinkTopologies || kind.test == EGeneratedTest::kLoops ||
                kind.test == EGeneratedTest::kLoopsAcross,
            kind.test == EGeneratedTest::kLoops, kind.test == EGeneratedTest::kLoopsAcross};
}

const char* HostingName(EWidgetHosting hosting)
{
    switch (hosting)
    {
    case EWidgetHosting::kLight:
        return "light widgets";
    case EWidgetHosting::kNative:
        return "native views";
    case EWidgetHosting::kMixed:
        return "light widgets and native views";
    }
    return "";
}

// What the seed makes, in words.
std::string GeneratedKindName(uint64_t seed)
{
    return std::string(GeneratedKindOf(seed).name) + ", " + HostingName(GeneratedShapeOf(seed).hosting);
}

// How a skin of several writers writes its values, and what stands beside the changes of a skin of parts
// that a change does not reach, in words, in the order of their enumerations.
const char* WrittenValuesName(OrvakTest::EWrittenValues way)
{
    static const char* const names[] = {
        "links in items that go set a count",     "a count and a control set one value",
        "a multi-link and a link set one count",  "links in items set a control",
        "a connection and multi-links set counts", "items set the value past their bound",
    };
    return static_cast<size_t>(way) < std::size(names) ? names[static_cast<size_t>(way)] : "";
}

const char* UnreachedName(OrvakTest::EUnreached way)
{
    static const char* const names[] = {
        "a fade beside a count that follows the audio",
        "values set in items whose count several links write",
        "values set in items that a master value writes too",
        "counts in a loop of multi-links, and one following them",
        "nested counts beside a picture a percent wide",
    };
    return static_cast<size_t>(way) < std::size(names) ? names[static_cast<size_t>(way)] : "";
}

const char* LoopName(OrvakTest::ELoops loop)
{
    static const char* const names[] = {
        "a ring of counts through items", "a FOREACH's items set its source's count",
        "items set their count and more", "two links set an item's value",
        "a connection beside another writer", "the skin's own links out of order",
    };
    return static_cast<size_t>(loop) < std::size(names) ? names[static_cast<size_t>(loop)] : "";
}

const char* LoopAcrossName(OrvakTest::ELoopsAcross loop)
{
    static const char* const names[] = {
        "a ring of counts through a FOREACH's items",
        "FOREACHes set each other's source's count",
        "a FOREACH sets its source's count beside a ring through items",
        "a loop through items comes to rest below the change",
        "two writers of a count, one the last of a ring",
        "items set their own count from a control the audio writes",
    };
    return static_cast<size_t>(loop) < std::size(names) ? names[static_cast<size_t>(loop)] : "";
}

// The seeds a case makes of the kinds `chosen` chooses.
template <class Choice>
std::vector<uint64_t> SeedsOfCase(int index, Choice chosen)
{
    std::vector<uint64_t> seeds;
    for (size_t k = 0; k < std::size(kGeneratedKinds); ++k)
    {
        const SGeneratedKind& kind = kGeneratedKinds[k];
        if (!chosen(kind))
            continue;
        for (int i = 0; i < kind.perCase; ++i)
            seeds.push_back(k * kSeedsPerKind + static_cast<uint64_t>(index * kind.stride + i));
    }
    return seeds;
}

// The cases: one each, or only the seed asked.
constexpr int kTheAskedSeed = -1;

std::vector<int> GeneratedCases()
{
    if (AskedGeneratedSeed().asked)
        return {kTheAskedSeed};
    std::vector<int> cases(kGeneratedCases);
    for (int i = 0; i < kGeneratedCases; ++i)
        cases[static_cast<size_t>(i)] = i;
    return cases;
}

// What the seed being run makes, for the sanitizers' end of the process to name; written before the seed
// runs, as the end may come when allocating no longer works.
char g_generatedSeedNote[256] = "";

#ifdef ORVAK_GENERATED_SKIN_DEATH_NOTE
void NoteTheGeneratedSeedAtDeath()
{
    std::fputs(g_generatedSeedNote, stderr);
}
#endif

class GeneratedSkinCounts : public OrvakTest::ShownSkinTest, public testing::WithParamInterface<int>
{
protected:
    static void SetUpTestSuite()
    {
#ifdef ORVAK_GENERATED_SKIN_DEATH_NOTE
        __sanitizer_set_death_callback(&NoteTheGeneratedSeedAtDeath);
#endif
    }

    // The seeds of the test this case runs; none, with the test skipped, when the seed asked is another
    // test's.
    std::vector<uint64_t> Seeds(EGeneratedTest test)
    {
        std::vector<uint64_t> seeds;
        if (GetParam() == kTheAskedSeed)
        {
            const SAskedSeed asked = AskedGeneratedSeed();
            if (!asked.valid)
            {
                if (test == EGeneratedTest::kHistories)
                    ADD_FAILURE() << "ORVAK_GENERATED_SKIN=" << std::getenv("ORVAK_GENERATED_SKIN")
                                  << " names no seed: a seed's millions say its kind, 0 to "
                                  << std::size(kGeneratedKinds) - 1;
                return seeds;
            }
            if (GeneratedKindOf(asked.seed).test == test)
                seeds.push_back(asked.seed);
            return seeds;
        }
        return SeedsOfCase(GetParam(), [test](const SGeneratedKind& kind) { return kind.test == test; });
    }

    // Skips the test when the seed asked is another test's.
    static bool NoneAsked(const std::vector<uint64_t>& seeds)
    {
        return seeds.empty() && GetParam() == kTheAskedSeed && AskedGeneratedSeed().valid;
    }

    // Notes the seed for the sanitizers' report while it runs.
    struct SRunning
    {
        explicit SRunning(uint64_t seed)
        {
            std::snprintf(g_generatedSeedNote, sizeof g_generatedSeedNote,
                          "\nThe generated skin of seed %llu (%s) was running: ORVAK_GENERATED_SKIN=%llu runs it "
                          "alone.\n",
                          static_cast<unsigned long long>(seed), GeneratedKindName(seed).c_str(),
                          static_cast<unsigned long long>(seed));
        }
        ~SRunning() { g_generatedSeedNote[0] = '\0'; }
        SRunning(const SRunning&) = delete;
        SRunning& operator=(const SRunning&) = delete;
    };

    static std::string Opening(uint64_t seed, const SGeneratedSkin& skin, const SSkinValues& values)
    {
        std::string text = "seed " + std::to_string(seed) + " (" + GeneratedKindName(seed);
        if (GeneratedShapeOf(seed).loops)
            text += std::string("; ") + LoopName(skin.loop);
        if (GeneratedShapeOf(seed).loopsAcross)
            text += std::string("; ") + LoopAcrossName(skin.loopAcross);
        if (GeneratedShapeOf(seed).linkTopologies)
        {
            for (const std::string& link : skin.topology)
                text += "; " + link;
            return text + "): opened at " + Listed(values.controls) +
                   (skin.heldByTheAudio ? ", \"v\" set anew at every refresh" : "") + ", then";
        }
        if (GeneratedShapeOf(seed).severalWriters || GeneratedShapeOf(seed).besideChanges)
            return text + "; " +
                   (GeneratedShapeOf(seed).severalWriters ? WrittenValuesName(skin.writtenValues)
                                                          : UnreachedName(skin.unreached)) +
                   "): opened at " + Listed(values.controls) +
                   (skin.heldByTheAudio ? ", \"v\" set anew at every refresh" : "") + ", then";
        text += "): opened at ";
        if (GeneratedShapeOf(seed).countFollowsAValue)
            text += "v=" + std::to_string(values.count) + "/" + std::to_string(OrvakTest::kFollowedValueScale);
        else
            text += "n=" + std::to_string(values.count);
        if (skin.innerCounts)
            text += " m=" + std::to_string(values.innerCount);
        if (GeneratedShapeOf(seed).countsSetByLinks)
            text += std::string(values.writtenCount == values.count ? " written at it" : " built with it alone") +
                    " (c written at " + std::to_string(values.writtenCount) + ")";
        return text + ", then";
    }

    // Writes the pictures into the folder ORVAK_GENERATED_SKIN_PICTURES names, if it is set: for a failure,
    // and for the seed asked whatever the outcome.
    static void KeepPictures(uint64_t seed, const std::vector<std::pair<const char*, const SShown*>>& pictures,
                             bool failed)
    {
        const char* folder = std::getenv("ORVAK_GENERATED_SKIN_PICTURES");
        if (folder == nullptr || *folder == '\0' || !(failed || GetParam() == kTheAskedSeed))
            return;
        std::error_code ignored;
        std::filesystem::create_directories(folder, ignored);
        for (const auto& [name, picture] : pictures)
        {
            const std::string path = std::string(folder) + "/" + std::to_string(seed) + "-" + name + ".png";
            std::ofstream out(path, std::ios::binary);
            out.write(reinterpret_cast<const char*>(picture->png.data()),
                      static_cast<std::streamsize>(picture->png.size()));
            if (!out)
                ADD_FAILURE() << "could not write " << path;
            else
                std::printf("picture: %s\n", path.c_str());
        }
    }

    // Shows the skin as built with `values`, opened with the saved state `state` where one is given, as a
    // saved project opens it; false, with the reason noted, if it does not load.
    static uint64_t ItemWork() { return Orvak::SkinEngine::CSkinUICollectionItemFactory::GetItemWorkCount(); }

    // Where the work of a history is counted (m_standing), the skin stands beside that many items that no
    // link reaches, and the count starts once it is shown.
    bool ShowAt(const SGeneratedSkin& skin, const SSkinValues& values, const std::string& state = "")
    {
        const std::string& text = m_standing >= 0 ? skin.besideStanding : skin.text;
        SSkinValues at = values;
        at.standing = m_standing;
        m_reportsAtShow = m_presenter.texts.size();
        const bool shown = Show(OrvakTest::AtValues(text, at), state);
        EXPECT_TRUE(shown) << (m_presenter.texts.empty() ? "" : m_presenter.texts.back()) << "\n" << text;
        m_workAtOpen = OrvakTest::LayoutWork();
        m_itemWorkAtOpen = ItemWork();
        return shown;
    }

    // A saved state that holds the values' "n" (and "m" where the skin has it).
    static std::string StateOfCounts(const SGeneratedSkin& skin, const SSkinValues& values)
    {
        std::vector<std::pair<std::string, int>> params{{"n", values.count}};
        if (skin.innerCounts)
            params.emplace_back("m", values.innerCount);
        return StateOf(params);
    }

    static std::string Listed(const std::vector<std::pair<std::string, int>>& values)
    {
        std::string text;
        for (const auto& [id, value] : values)
            text += (text.empty() ? "" : " ") + id + "=" + std::to_string(value);
        return text;
    }

    static void Fail(uint64_t seed, const std::string& what, const SGeneratedSkin& skin, const SSkinValues& values,
                     const std::string& changes)
    {
        ADD_FAILURE() << what << " after " << changes << "\nskin: " << skin.outline << "\n"
                      << OrvakTest::AtValues(skin.text, values) << "\n(ORVAK_GENERATED_SKIN=" << seed
                      << " runs it alone)";
    }

    // The shown picture against the skin built with the final values.
    void ExpectAsBuilt(uint64_t seed, const SShown& shown, const SGeneratedSkin& skin, const SSkinValues& values,
                       const std::string& changes)
    {
        if (!ShowAt(skin, values))
            return;
        const SShown built = Take();
        const bool failed = !(shown == built);
        KeepPictures(seed, {{"shown", &shown}, {"built", &built}}, failed);
        if (failed)
            Fail(seed, shown.size == built.size ? "the pictures differ" : "the sizes differ", skin, values, changes);
    }

    // The counts of the collections the skin links as its model has them, in words, and the values of the
    // parameters `params` (those that links may set).
    std::string LinkedCounts(const SGeneratedSkin& skin, const std::vector<std::string>& params)
    {
        std::string text;
        for (const std::string& id : skin.linkedCollections)
        {
            const auto* collection = Orvak::SkinEngine::FindDictionaryObject<Orvak::DataModel::IConstCollection>(
                m_window->GetSkinData().GetModel().GetObjects(), id.c_str(), false);
            text += (text.empty() ? "" : " ") + id + "=" +
                    (collection != nullptr ? std::to_string(collection->GetCount()) : std::string("none"));
        }
        for (const std::string& id : params)
        {
            char value[32];
            std::snprintf(value, sizeof value, "%g", static_cast<double>(Param(id.c_str()).GetValue()));
            text += " " + id + "=" + value;
        }
        return text;
    }

    // What the skin shows, and whether it keeps it while the displays go on refreshing: one pacing period
    // of the counts, then two more, so that neither a count that climbs nor one that swings back and forth
    // goes unseen.
    struct SWatched
    {
        SShown picture;
        std::string counts;
        bool keeps = true;
        // The first picture and counts that differ, if any.
        SShown later;
        std::string laterCounts;
        // Where the skin was watched once the audio refreshed it: the counts before, if that moved it.
        std::string beforeTheAudio;
    };

    // `afterTheAudio`: the skin is watched from the audio's first refresh on, where the audio plays. A
    // count that a link from what the audio sets writes comes in at its collection's turn as the skin is
    // built, after the skin's own links; at the audio's first refresh the link asks for it anew, and the
    // links that read it write again in their order. Where they write what a control's link writes too,
    // the build does not decide which comes last: it is the audio's refresh that does.
    SWatched Watch(const SGeneratedSkin& skin, const std::vector<std::string>& params, bool afterTheAudio = false)
    {
        SWatched watched;
        if (afterTheAudio && m_audioPlays)
        {
            const SShown opened = Take();
            std::string counts = LinkedCounts(skin, params);
            // Twice: the first may set "v" to the value it holds.
            for (int p = 0; p < 2; ++p)
            {
                HearTheAudio();
                Advance(Orvak::SkinEngine::CSkinUICollectionItemFactory::kPacingPeriodMs);
            }
            if (!(Take() == opened) || LinkedCounts(skin, params) != counts)
                watched.beforeTheAudio = std::move(counts);
        }
        watched.picture = Take();
        watched.counts = LinkedCounts(skin, params);
        watched.later = watched.picture;
        watched.laterCounts = watched.counts;
        for (const int periods : {1, 2})
        {
            for (int p = 0; p < periods; ++p)
            {
                HearTheAudio();
                Advance(Orvak::SkinEngine::CSkinUICollectionItemFactory::kPacingPeriodMs);
            }
            SShown later = Take();
            std::string counts = LinkedCounts(skin, params);
            if (!(later == watched.picture) || counts != watched.counts)
            {
                watched.keeps = false;
                watched.later = std::move(later);
                watched.laterCounts = std::move(counts);
                break;
            }
        }
        return watched;
    }

    // A skin built fresh to compare the shown one with: its name among the pictures, what it is in words,
    // the values it is written at, and the saved state it opens with, if any.
    struct SReference
    {
        const char* name;
        const char* what;
        SSkinValues values;
        std::string state;
        // Another skin's text, where the reference is not the skin itself.
        const std::string* text = nullptr;
    };

    // The shown skin, watched, against each reference built fresh and watched alike: the same picture, the
    // same counts where `sameCounts`, and none changes as the displays go on refreshing. The values of
    // `params` count among the counts.
    void ExpectWatchedAs(uint64_t seed, const SGeneratedSkin& skin, const std::vector<SReference>& references,
                         bool sameCounts, const std::vector<std::string>& params, const SSkinValues& values,
                         const std::string& changes)
    {
        const SWatched shown = Watch(skin, params);
        std::vector<std::string> contradicted{LinksContradicted(seed, "the shown skin")};
        std::vector<SWatched> built;
        built.reserve(references.size());
        for (const SReference& reference : references)
        {
            if (reference.text != nullptr)
            {
                m_reportsAtShow = m_presenter.texts.size();
                const bool shown = Show(OrvakTest::AtValues(*reference.text, reference.values), reference.state);
                EXPECT_TRUE(shown) << (m_presenter.texts.empty() ? "" : m_presenter.texts.back()) << "\n"
                                   << *reference.text;
                if (!shown)
                    return;
                // (Another skin may leave out what the audio sets.)
                const bool plays = m_audioPlays;
                m_audioPlays = false;
                built.push_back(Watch(skin, params));
                m_audioPlays = plays;
                contradicted.push_back(LinksContradicted(seed, reference.what));
                continue;
            }
            if (!ShowAt(skin, reference.values, reference.state))
                return;
            built.push_back(Watch(skin, params, m_watchAfterTheAudio));
            contradicted.push_back(LinksContradicted(seed, reference.what));
        }

        std::string what;
        const auto add = [&what](const std::string& more) { what += (what.empty() ? "" : "; ") + more; };
        std::vector<std::pair<const char*, const SShown*>> pictures{{"shown", &shown.picture}};
        if (!contradicted.front().empty())
            add("where the shown skin ends, " + contradicted.front());
        if (!shown.keeps)
        {
            add("the shown skin goes on changing as the displays refresh (" + shown.counts + ", then " +
                shown.laterCounts + ")");
            pictures.emplace_back("shown-later", &shown.later);
        }
        // (The names of the later pictures live as long as the pictures do.)
        std::vector<std::string> laterNames;
        laterNames.reserve(references.size());
        for (size_t r = 0; r < references.size(); ++r)
        {
            const SReference& reference = references[r];
            const SWatched& other = built[r];
            const std::string counts = " (shown " + shown.counts + ", " + reference.name + " " + other.counts +
                                       (reference.values.controls.empty()
                                            ? std::string()
                                            : ", written at " + Listed(reference.values.controls)) +
                                       ")";
            pictures.emplace_back(reference.name, &other.picture);
            if (!contradicted[r + 1].empty())
                add(std::string("where ") + reference.what + " ends, " + contradicted[r + 1]);
            if (!other.beforeTheAudio.empty())
                std::printf("seed %llu: %s moves at the audio's first refresh (%s, then %s): the build leaves it to "
                            "the audio which write comes last; compared once the audio has refreshed\n",
                            static_cast<unsigned long long>(seed), reference.what, other.beforeTheAudio.c_str(),
                            other.counts.c_str());
            if (!(shown.picture == other.picture))
                add(std::string(shown.picture.size == other.picture.size ? "the pictures differ" : "the sizes differ") +
                    " from " + reference.what + counts);
            else if (sameCounts && shown.counts != other.counts)
                add(std::string("the counts differ from ") + reference.what + counts);
            if (!other.keeps)
            {
                add(std::string(reference.what) + " changes as the displays refresh (" + other.counts + ", then " +
                    other.laterCounts + ")");
                laterNames.push_back(std::string(reference.name) + "-later");
                pictures.emplace_back(laterNames.back().c_str(), &other.later);
            }
        }
        KeepPictures(seed, pictures, !what.empty());
        if (!what.empty())
            Fail(seed, what, skin, values, changes);
    }

    // A value that links read and write, as the skin shown holds it: a collection's count or a parameter,
    // with the range a write into it is held to; a count takes whole numbers, what a write gives cut
    // toward zero.
    struct SLinkedValue
    {
        bool found = false;
        bool count = false;
        double value = 0.0;
        double min = 0.0;
        double max = 0.0;
    };

    // (`declared`: the id as the skin writes it, "$ci$.s" for "c[0].s".)
    SLinkedValue LinkedValue(const std::string& id, const std::string& declared = "")
    {
        SLinkedValue linked;
        constexpr size_t kSuffix = 6; // ".count"
        if (id.size() > kSuffix && id.compare(id.size() - kSuffix, kSuffix, ".count") == 0)
        {
            const std::string collection = id.substr(0, id.size() - kSuffix);
            const int count = Count(collection.c_str());
            if (count < 0)
                return linked;
            const auto bound = m_checked.bounds.find(collection);
            return {true, true, static_cast<double>(count), 0.0,
                    static_cast<double>(bound != m_checked.bounds.end()
                                            ? std::min(bound->second, Orvak::SkinEngine::CSkinCollectionBase::kMaxCount)
                                            : Orvak::SkinEngine::CSkinCollectionBase::kMaxCount)};
        }
        const std::string& asWritten = declared.empty() ? id : declared;
        if (std::find(m_checked.params.begin(), m_checked.params.end(), asWritten) == m_checked.params.end())
            return linked;
        const auto* param = Orvak::SkinEngine::FindDictionaryObject<Orvak::SkinEngine::CParamObject>(
            m_window->GetSkinData().GetModel().GetObjects(), id.c_str(), false);
        if (param == nullptr)
            return linked;
        return {true, false, static_cast<double>(param->GetValue()), static_cast<double>(param->GetInfo().GetMin()),
                static_cast<double>(param->GetInfo().GetMax())};
    }

    // What a write of `y` into `target` leaves there.
    static double Written(const SLinkedValue& target, double y)
    {
        if (std::isnan(y))
            return target.max;
        if (target.count)
            y = std::trunc(y);
        return std::clamp(y, target.min, target.max);
    }

    // The links of the skin under check, and what they need besides: the controls a user sets, the bounds
    // of the collections. Set while the ends of a history are checked link by link.
    struct SCheckedLinks
    {
        bool on = false;
        std::vector<OrvakTest::SSkinLink> links;
        std::vector<std::string> controls;
        // The values the skin declares, which the check reads: its parameters (the properties of its
        // widgets that links write are left out).
        std::vector<std::string> params;
        std::map<std::string, int> bounds;
        // What a cut said, once the seed has said it.
        bool cutTold = false;
    };

    void CheckLinksOf(const SGeneratedSkin& skin)
    {
        m_checked = {};
        m_checked.on = true;
        m_checked.links = OrvakTest::LinksOf(skin.text);
        for (const OrvakTest::SControl& control : skin.controls)
            m_checked.controls.push_back(control.id);
        m_checked.bounds = OrvakTest::BoundsOf(skin.text);
        m_checked.params = OrvakTest::ParamsOf(skin.text);
    }

    using SLink = OrvakTest::SSkinLink;

    static bool PerItem(const std::string& id) { return id.find('$') != std::string::npos; }

    // The link stands where the skin ends: at the top, or in items of a collection (or of a FOREACH over
    // it) that has some.
    bool Stands(const SLink& link) { return link.holder.empty() || Count(link.holder.c_str()) > 0; }

    // The links that write `id`; a control is also the user's.
    std::vector<const SLink*> WritersOf(const std::string& id) const
    {
        std::vector<const SLink*> writers;
        for (const SLink& link : m_checked.links)
            if (link.kind != SLink::EKind::kConnection && link.to == id)
                writers.push_back(&link);
        return writers;
    }

    bool Connected(const std::string& id) const
    {
        return std::any_of(m_checked.links.begin(), m_checked.links.end(), [&id](const SLink& link) {
            return link.kind == SLink::EKind::kConnection && (link.from.front() == id || link.to == id);
        });
    }

    bool IsControl(const std::string& id) const
    {
        return std::find(m_checked.controls.begin(), m_checked.controls.end(), id) != m_checked.controls.end();
    }

    // A value that one link alone writes, from a value outside items (or from the item's own, into the
    // item's own): where that link stands, it wrote last.
    bool WrittenByItAlone(const SLink& link) const
    {
        if (link.kind == SLink::EKind::kConnection || Connected(link.to) || IsControl(link.to))
            return false;
        // Every item's link reading its own item's value and writing one value outside: as many writers.
        const bool readsItems = std::any_of(link.from.begin(), link.from.end(), &PerItem);
        if (readsItems && !PerItem(link.to))
            return false;
        return WritersOf(link.to).size() == 1;
    }

    // A top-level link from controls alone that no link writes: it writes only as the user turns one, or
    // as a state or the build sets one, where a change starts.
    bool WritesWhereAChangeStarts(const SLink& link) const
    {
        return link.holder.empty() && link.kind != SLink::EKind::kConnection &&
               std::all_of(link.from.begin(), link.from.end(),
                           [this](const std::string& id) { return IsControl(id) && WritersOf(id).empty(); });
    }

    // Whether every change of the count `from` changes `to`, as the skin ends: a chain of links that each
    // write their target alone, all standing, whose writes tell apart every count `from` may hold.
    bool EveryChangeReaches(const std::string& from, const std::string& to)
    {
        const SLinkedValue start = LinkedValue(from);
        if (!start.found || !start.count || start.max > 64)
            return false;
        std::vector<double> values;
        for (int v = static_cast<int>(start.min); v <= static_cast<int>(start.max); ++v)
            values.push_back(v);
        return ReachesTellingApart(from, to, values, 0);
    }

    bool ReachesTellingApart(const std::string& at, const std::string& to, const std::vector<double>& values,
                             int depth)
    {
        if (at == to)
            return true;
        if (depth >= 4)
            return false;
        for (const SLink& link : m_checked.links)
        {
            if (link.kind != SLink::EKind::kLink || link.from.size() != 1 || link.from.front() != at ||
                PerItem(link.to) || !WrittenByItAlone(link) || !Stands(link))
                continue;
            const SLinkedValue target = LinkedValue(link.to);
            if (!target.found)
                continue;
            std::vector<double> next;
            bool apart = true;
            for (const double x : values)
            {
                double y = 0.0;
                if (!OrvakTest::Evaluate(link.formula, x, y))
                    return false;
                const double written = Written(target, y);
                apart = apart && std::find(next.begin(), next.end(), written) == next.end();
                next.push_back(written);
            }
            if (apart && ReachesTellingApart(link.to, to, next, depth + 1))
                return true;
        }
        return false;
    }

    // Whether the link's write holds where the skin ends, as a rule the engine keeps whatever the order
    // of its writes: a value that the link alone writes; or a count that, besides it, only links from
    // controls write where a change starts, while every change of that count reaches what the link reads
    // (the loop then goes round to the link's write, after theirs).
    bool MustHold(const SLink& link)
    {
        if (WrittenByItAlone(link))
            return true;
        if (link.kind != SLink::EKind::kLink || link.from.size() != 1 || PerItem(link.to) || Connected(link.to) ||
            IsControl(link.to))
            return false;
        for (const SLink* writer : WritersOf(link.to))
            if (writer != &link && !WritesWhereAChangeStarts(*writer))
                return false;
        return EveryChangeReaches(link.to, link.from.front());
    }

    // The reports of a cut that the skin shown made since it opened: a loop that never comes to rest
    // stops where the cut holds it, its links no longer all hold.
    std::string CutReported() const
    {
        for (size_t i = m_reportsAtShow; i < m_presenter.texts.size(); ++i)
            if (m_presenter.texts[i].find("Collection \"") != std::string::npos)
                return m_presenter.texts[i];
        return "";
    }

    // What the link asks its target to hold, reading each value through `read` (an id, and the id as the
    // skin writes it, to a linked value): false where a value is missing; `asked` NaN where the formula is
    // none the check reads.
    template <class Read>
    static bool Asks(const SLink& link, Read read, const std::string& to, double& asked, std::string& sources)
    {
        std::vector<double> values;
        for (const std::string& from : link.from)
        {
            const SLinkedValue source = read(from);
            if (!source.found)
                return false;
            values.push_back(source.value);
            char text[64];
            std::snprintf(text, sizeof text, "%g", source.value);
            sources += (sources.empty() ? "" : ", ") + from + "=" + text;
        }
        const SLinkedValue target = read(to);
        if (!target.found)
            return false;
        double x = values.front();
        for (const double value : values)
            x = link.mux == "min" ? std::min(x, value) : std::max(x, value);
        double y = 0.0;
        asked = OrvakTest::Evaluate(link.formula, x, y) ? Written(target, y) : std::nan("");
        return true;
    }

    static std::string WhereItStands(const SLink& link)
    {
        return link.holder.empty() ? std::string("at the top")
               : link.inForEach    ? "in the items of a FOREACH over " + link.holder
                                   : "in the items of " + link.holder;
    }

    // The links whose writes the check follows: plain links and multi-links of the larger or the smaller,
    // outside items' own values.
    std::vector<const SLink*> FollowedLinks() const
    {
        std::vector<const SLink*> links;
        for (const SLink& link : m_checked.links)
            if ((link.kind == SLink::EKind::kLink ||
                 (link.kind == SLink::EKind::kMultiLink && (link.mux == "max" || link.mux == "min"))) &&
                !PerItem(link.to) && std::none_of(link.from.begin(), link.from.end(), &PerItem))
                links.push_back(&link);
        return links;
    }

    // Whether the writes that the link's own write sets off go on for ever, from where the skin ends: in
    // some order of them, the values come back to where they were with the same writes still to come. A
    // link writes when a value it reads changes, and the links in items when their collection's count
    // does (items come, or are built anew); a loop that goes on for ever stops where the build cuts it,
    // which may leave the link contradicted.
    bool SetsOffALoopWithoutEnd(const SLink& start, const std::vector<const SLink*>& links)
    {
        std::vector<std::string> ids;
        for (const SLink* link : links)
            if (std::find(ids.begin(), ids.end(), link->to) == ids.end())
                ids.push_back(link->to);
        std::vector<SLinkedValue> values;
        for (const std::string& id : ids)
            values.push_back(LinkedValue(id));
        const auto indexOf = [&ids](const std::string& id) {
            return static_cast<size_t>(std::find(ids.begin(), ids.end(), id) - ids.begin());
        };
        // A state: the values, then a 1 for each link whose write is still to come.
        using SState = std::vector<double>;
        const auto stateOf = [&](const std::vector<SLinkedValue>& held, const std::vector<bool>& waiting) {
            SState state;
            for (const SLinkedValue& value : held)
                state.push_back(value.value);
            for (const bool w : waiting)
                state.push_back(w ? 1.0 : 0.0);
            return state;
        };
        const size_t startAt = static_cast<size_t>(std::find(links.begin(), links.end(), &start) - links.begin());
        std::vector<bool> waiting(links.size(), false);
        waiting[startAt] = true;
        // Depth first over the orders of the writes; a state met again on the way to it is a loop.
        struct SStep
        {
            std::vector<SLinkedValue> held;
            std::vector<bool> toCome;
            SState state;
            // The next link whose write to try from here.
            size_t next = 0;
        };
        std::set<SState> onTheWay;
        std::set<SState> done;
        std::vector<SStep> path;
        const auto enter = [&](std::vector<SLinkedValue> held, std::vector<bool> toCome) {
            SState state = stateOf(held, toCome);
            if (onTheWay.count(state) != 0)
                return true;
            if (done.count(state) == 0)
            {
                onTheWay.insert(state);
                path.push_back({std::move(held), std::move(toCome), std::move(state)});
            }
            return false;
        };
        // Past this many states the check cannot tell, and leaves the link out.
        constexpr size_t kMostStates = 20000;
        if (enter(values, waiting))
            return true;
        while (!path.empty())
        {
            if (onTheWay.size() + done.size() > kMostStates)
                return true;
            SStep& step = path.back();
            while (step.next < links.size() && !step.toCome[step.next])
                ++step.next;
            if (step.next == links.size())
            {
                onTheWay.erase(step.state);
                done.insert(std::move(step.state));
                path.pop_back();
                continue;
            }
            const size_t l = step.next++;
            const SLink& link = *links[l];
            const auto read = [&](const std::string& id) {
                const size_t at = indexOf(id);
                return at < ids.size() ? step.held[at] : LinkedValue(id);
            };
            std::vector<SLinkedValue> held = step.held;
            std::vector<bool> toCome = step.toCome;
            toCome[l] = false;
            double asked = 0.0;
            std::string sources;
            const bool stands = link.holder.empty() || read(link.holder + ".count").value > 0.0;
            if (stands && Asks(link, read, link.to, asked, sources) && !std::isnan(asked) &&
                std::fabs(asked - read(link.to).value) > 1e-4)
            {
                held[indexOf(link.to)].value = asked;
                for (size_t o = 0; o < links.size(); ++o)
                {
                    const SLink& other = *links[o];
                    const bool reads = std::find(other.from.begin(), other.from.end(), link.to) != other.from.end();
                    if (reads || (!other.holder.empty() && other.holder + ".count" == link.to))
                        toCome[o] = true;
                }
            }
            if (enter(std::move(held), std::move(toCome)))
                return true;
        }
        return false;
    }

    // Checks the skin shown where it ends, link by link (where CheckLinksOf asked for it): every link that
    // stands and must hold (MustHold) holds, its target what its formula gives for its sources, held to
    // the target's range (a count within its bound, cut to a whole number). A link whose write would set
    // off a loop without end (SetsOffALoopWithoutEnd) may be where the build cut it short: it is left
    // out, the other links still hold. What
    // contradicts it, in words; nothing where all hold, or where the skin reports a cut (said once a seed).
    std::string LinksContradicted(uint64_t seed, const char* what)
    {
        if (!m_checked.on)
            return "";
        if (const std::string cut = CutReported(); !cut.empty())
        {
            if (!std::exchange(m_checked.cutTold, true))
                std::printf("seed %llu: %s was cut (%s); its links are not checked\n",
                            static_cast<unsigned long long>(seed), what, cut.c_str());
            return "";
        }
        const std::vector<const SLink*> followed = FollowedLinks();
        std::string contradicted;
        std::string neverResting;
        for (const SLink& link : m_checked.links)
        {
            if (link.kind == SLink::EKind::kConnection || !Stands(link) || !MustHold(link))
                continue;
            if (link.kind == SLink::EKind::kMultiLink && link.mux != "max" && link.mux != "min")
                continue;
            // A link in items stands in each: each item's, where it reads or writes the item's own.
            const bool perItem = PerItem(link.to) || std::any_of(link.from.begin(), link.from.end(), &PerItem);
            if (perItem && link.inForEach)
                continue;
            const int items = perItem ? Count(link.holder.c_str()) : 1;
            for (int i = 0; i < items; ++i)
            {
                const auto inItem = [&](std::string id) {
                    const std::string mark = "$" + link.itemName + "$";
                    if (perItem)
                        for (size_t at = id.find(mark); at != std::string::npos; at = id.find(mark, at))
                            id.replace(at, mark.size(), link.holder + "[" + std::to_string(i) + "]");
                    return id;
                };
                double asked = 0.0;
                std::string sources;
                const auto read = [&](const std::string& id) { return LinkedValue(inItem(id), id); };
                if (!Asks(link, read, link.to, asked, sources))
                    continue;
                const std::string to = inItem(link.to);
                const double held = LinkedValue(to, link.to).value;
                if (!std::isnan(asked) && std::fabs(asked - held) <= 1e-4)
                    continue;
                if (!perItem && SetsOffALoopWithoutEnd(link, followed))
                {
                    neverResting += (neverResting.empty() ? "" : "; ") + link.text;
                    continue;
                }
                char text[160];
                if (std::isnan(asked))
                    std::snprintf(text, sizeof text, ": its formula is none the check reads");
                else
                    std::snprintf(text, sizeof text, " asks for %s=%g (%s), which holds %g", to.c_str(), asked,
                                  sources.c_str(), held);
                contradicted += (contradicted.empty() ? "" : "; ") + WhereItStands(link) + " " + link.text + text;
            }
        }
        if (!neverResting.empty() && !std::exchange(m_checked.cutTold, true))
            std::printf("seed %llu: where %s ends, what %s would write sets off a loop without end, which the "
                        "build cuts short: not checked\n",
                        static_cast<unsigned long long>(seed), what, neverResting.c_str());
        return contradicted.empty() ? "" : "links contradict it: " + contradicted;
    }

    // Takes every skin of the case's seeds of the kind through a history, then hands it to `after`; the
    // case is skipped when the seed asked by hand is none of them.
    template <class After>
    void AfterEachHistory(EGeneratedTest test, After after)
    {
        const std::vector<uint64_t> seeds = Seeds(test);
        if (NoneAsked(seeds))
            GTEST_SKIP() << "the seed asked makes " << GeneratedKindName(AskedGeneratedSeed().seed);
        for (const uint64_t seed : seeds)
        {
            const SRunning running(seed);
            const SGeneratedSkin skin = OrvakTest::GenerateSkin(seed, GeneratedShapeOf(seed));
            SSkinValues values;
            std::string changes;
            if (TakeThroughAHistory(seed, skin, values, changes))
                after(seed, skin, values, changes);
        }
    }

    // Shows the skin and takes it through a history of changes: counts set through the skin's parameter
    // "n", or inner counts through "m", a few within one refresh of the displays (the first goes in at
    // once, the rest wait for the refresh), each group drawn as the editor draws a change. False if the
    // skin did not load.
    bool TakeThroughAHistory(uint64_t seed, const SGeneratedSkin& skin, SSkinValues& values, std::string& changes)
    {
        m_audioPlays = skin.heldByTheAudio;
        m_audioValue = 0;
        if (GeneratedShapeOf(seed).countsSetByLinks)
            return TakeUpAndDown(seed, skin, values, changes);
        if (GeneratedShapeOf(seed).severalWriters)
            return TakeThroughWrites(seed, skin, values, changes);
        CSeededNumbers numbers(seed * 31 + 7);
        values.count = numbers.Between(0, 6);
        if (skin.innerCounts)
            values.innerCount = numbers.Between(0, 3);
        changes = Opening(seed, skin, values);
        if (!ShowAt(skin, values))
            return false;
        const auto change = [&](int, bool) {
            if (skin.innerCounts && numbers.OneIn(3))
            {
                SetM(numbers.Between(0, 3), values, changes);
                return;
            }
            values.count = numbers.OneIn(4) ? 0 : numbers.Between(0, 12);
            changes += " n=" + std::to_string(values.count);
            Set("n", static_cast<float>(values.count));
        };
        InGroups(numbers, numbers.Between(1, 4), 3, changes, change, [&] {
            changes += " }";
            Refresh();
        });
        return true;
    }

    // The same with "n" (within its range, 0 to kCountsSetByLinksMax) climbing for a few groups of changes,
    // then falling for a few: counts that feed each other meet every value twice, once from below and once
    // from above. The skin opens written at its first value or built with it alone.
    bool TakeUpAndDown(uint64_t seed, const SGeneratedSkin& skin, SSkinValues& values, std::string& changes)
    {
        CSeededNumbers numbers(seed * 31 + 7);
        values.count = numbers.Between(0, 6);
        const bool openedWritten = numbers.OneIn(2);
        values.writtenCount = openedWritten ? values.count : skin.writtenCount;
        if (skin.innerCounts)
            values.innerCount = numbers.Between(0, 3);
        changes = Opening(seed, skin, values);
        if (!ShowAt(skin, values))
            return false;
        const int climbing = numbers.Between(1, 3);
        const int falling = numbers.Between(1, 3);
        for (int g = 0; g < climbing + falling; ++g)
        {
            const bool up = g < climbing;
            changes += up ? " up {" : " down {";
            const int inGroup = numbers.Between(1, 3);
            for (int c = 0; c < inGroup; ++c)
            {
                if (skin.innerCounts && numbers.OneIn(4))
                {
                    SetM(numbers.Between(0, 3), values, changes);
                    continue;
                }
                const int step = numbers.Between(1, 6);
                SetN(up ? std::min(values.count + step, kCountsSetByLinksMax) : std::max(values.count - step, 0),
                     values, changes);
            }
            changes += " }";
            Refresh();
        }
        // The links of items set the counts of other collections only while the items exist: once "c" has
        // none, what they set last stays, which no build with the value alone can know. Such a history
        // ends with items.
        if (skin.countLinks == OrvakTest::ECountLinks::kFromItems && values.count == 0)
        {
            changes += " up {";
            SetN(numbers.Between(1, 6), values, changes);
            changes += " }";
            Refresh();
        }
        return true;
    }

    // The changes of a history in `groups` groups of one to `mostInGroup`, each opened with a brace:
    // `change(group, lastInGroup)` makes one, `close()` ends the group (its brace, a refresh).
    template <class Change, class Close>
    static void InGroups(CSeededNumbers& numbers, int groups, int mostInGroup, std::string& changes, Change change,
                         Close close)
    {
        for (int g = 0; g < groups; ++g)
        {
            changes += " {";
            const int inGroup = numbers.Between(1, mostInGroup);
            for (int c = 0; c < inGroup; ++c)
                change(g, c == inGroup - 1);
            close();
        }
    }

    // "m" set as a knob sets it.
    void SetM(int m, SSkinValues& values, std::string& changes)
    {
        values.innerCount = m;
        changes += " m=" + std::to_string(m);
        Set("m", static_cast<float>(m));
    }

    // "n" set as a knob sets it. A knob turned to the value it shows already (one that the items set)
    // sets nothing: the value asked for stays the one before.
    void SetN(int n, SSkinValues& values, std::string& changes)
    {
        if (Param("n").GetValue() == static_cast<float>(n))
        {
            changes += " (n=" + std::to_string(n) + " shown already)";
            return;
        }
        values.count = n;
        changes += " n=" + std::to_string(n);
        Set("n", static_cast<float>(n));
    }

    // A history of a skin of several writers, as a user makes it: a few groups of changes, each followed
    // by a refresh of the displays, of controls turned as a knob turns them and states applied as the host
    // or a preset applies them, a state saved earlier among them. The controls of a skin whose items'
    // links write a count climb, then fall until the items are gone. `values` follows the values asked
    // for, a control that a link in items holds at what the link writes; `m_opened` keeps those the skin
    // was written at when it opened.
    bool TakeThroughWrites(uint64_t seed, const SGeneratedSkin& skin, SSkinValues& values, std::string& changes)
    {
        CSeededNumbers numbers(seed * 31 + 7);
        values.controls = AnyControlValues(skin, numbers);
        const bool itemsGo = GeneratedShapeOf(seed).severalWriters &&
                             skin.writtenValues == OrvakTest::EWrittenValues::kByItemsThatGo;
        // Half of them open written with items, half without any.
        if (itemsGo)
            ValueOf(values, "n") = numbers.OneIn(2) ? numbers.Between(1, 6) : 0;
        m_opened = values;
        changes = Opening(seed, skin, values);
        if (!ShowAt(skin, values))
            return false;
        Hold(skin, values);
        std::vector<std::pair<std::string, SSkinValues>> saved;
        const int climbing = itemsGo ? numbers.Between(ValueOf(values, "n") > 0 ? 0 : 1, 2) : 0;
        const int groups = itemsGo ? climbing + numbers.Between(1, 2) : numbers.Between(2, 5);
        const auto change = [&](int g, bool lastInGroup) {
            if (itemsGo)
            {
                const bool last = g == groups - 1 && lastInGroup;
                const int step = numbers.Between(1, 4);
                const int n = ValueOf(values, "n");
                const int next = g < climbing ? std::min(n + step, 12) : last ? 0 : std::max(n - step, 0);
                if (numbers.OneIn(3))
                    ApplyControls(skin, {{"n", next}}, values, changes);
                else
                    Turn(skin, "n", next, values, changes);
            }
            else if (!saved.empty() && numbers.OneIn(6))
            {
                const auto& [state, at] = AnyOf(saved, numbers);
                changes += " state saved at {" + Listed(at.controls) + "}";
                ApplyState(state);
                values = at;
            }
            else if (numbers.OneIn(4))
                ApplyControls(skin, AnyControlValues(skin, numbers), values, changes);
            else
            {
                const OrvakTest::SControl& control = AnyOf(skin.controls, numbers);
                Turn(skin, control.id, numbers.Between(control.min, control.max), values, changes);
            }
        };
        InGroups(numbers, groups, 3, changes, change, [&] {
            changes += " }";
            HearTheAudio();
            Refresh();
            if (numbers.OneIn(3))
                saved.emplace_back(SavedState(), values);
        });
        return true;
    }

    // One of the elements, as the numbers choose.
    template <class T>
    static const T& AnyOf(const std::vector<T>& elements, CSeededNumbers& numbers)
    {
        return elements[static_cast<size_t>(numbers.Between(0, static_cast<int>(elements.size()) - 1))];
    }

    // A value for each control, anywhere in its range.
    static std::vector<std::pair<std::string, int>> AnyControlValues(const SGeneratedSkin& skin,
                                                                     CSeededNumbers& numbers)
    {
        std::vector<std::pair<std::string, int>> controls;
        for (const OrvakTest::SControl& control : skin.controls)
        {
            const int value = numbers.Between(control.min, control.max);
            controls.emplace_back(control.id, value);
        }
        return controls;
    }

    static int& ValueOf(SSkinValues& values, const std::string& id)
    {
        for (auto& [control, value] : values.controls)
            if (control == id)
                return value;
        values.controls.emplace_back(id, 0);
        return values.controls.back().second;
    }

    // What the link writes into its control when its source holds `value`: within the control's range.
    static int WrittenBy(const SGeneratedSkin& skin, const OrvakTest::SControlLink& link, int value)
    {
        for (const OrvakTest::SControl& control : skin.controls)
            if (control.id == link.to)
                return std::clamp(value + link.offset, control.min, control.max);
        return value;
    }

    // Each control that a link in items holds, at what the link writes: whatever was asked of it, that is
    // what the skin written at these values shows.
    static void Hold(const SGeneratedSkin& skin, SSkinValues& values)
    {
        for (const OrvakTest::SControlLink& link : skin.controlLinks)
            if (link.inItems)
                ValueOf(values, link.to) = WrittenBy(skin, link, ValueOf(values, link.from));
    }

    // What asking for a control's value asks for: the value, and the values the links from the control
    // write into others; a control that a link in items holds keeps what that link writes.
    static void Ask(const SGeneratedSkin& skin, const std::string& id, int value, SSkinValues& values)
    {
        ValueOf(values, id) = value;
        for (const OrvakTest::SControlLink& link : skin.controlLinks)
            if (link.from == id)
                ValueOf(values, link.to) = WrittenBy(skin, link, value);
        Hold(skin, values);
    }

    // A control turned as a knob turns it: one turned to the value it shows already sets nothing.
    void Turn(const SGeneratedSkin& skin, const std::string& id, int value, SSkinValues& values, std::string& changes)
    {
        if (Param(id.c_str()).GetValue() == static_cast<float>(value))
        {
            changes += " (" + id + "=" + std::to_string(value) + " shown already)";
            return;
        }
        changes += " " + id + "=" + std::to_string(value);
        Ask(skin, id, value, values);
        Set(id.c_str(), static_cast<float>(value));
    }

    // A state of these controls' values applied as the host or a preset applies it: each is asked for, in
    // the state's order, whatever the skin shows.
    void ApplyControls(const SGeneratedSkin& skin, const std::vector<std::pair<std::string, int>>& controls,
                       SSkinValues& values, std::string& changes)
    {
        changes += " state {" + Listed(controls) + "}";
        for (const auto& [id, value] : controls)
            Ask(skin, id, value, values);
        ApplyState(StateOf(controls));
    }

    // "v" set anew, as the audio sets it at every refresh, where it plays: a value that changes each time,
    // within m_audioCycle.
    void HearTheAudio()
    {
        if (m_audioPlays)
            Set("v", static_cast<float>(++m_audioValue % m_audioCycle));
    }

    // A few refreshes after a history, the audio going on where it plays: loops come to rest.
    void RefreshToRest()
    {
        for (int r = 0; r < 3; ++r)
        {
            HearTheAudio();
            Refresh();
        }
    }

    // The state saved holds each control as it was asked for last. A control whose value a link from
    // another writes is left out: what the skin makes of it follows from the other.
    void ExpectSavedAsAsked(uint64_t seed, const SGeneratedSkin& skin, const SSkinValues& values,
                            const std::string& saved, const std::string& changes)
    {
        std::string what;
        for (const auto& [id, value] : values.controls)
        {
            const bool written = std::any_of(skin.controlLinks.begin(), skin.controlLinks.end(),
                                             [&id = id](const OrvakTest::SControlLink& link) { return link.to == id; });
            if (written)
                continue;
            const std::string name = "<name>" + id + "</name><value>";
            const size_t at = saved.find(name);
            const size_t from = at + name.size();
            const std::string held =
                at == std::string::npos ? std::string("nothing") : saved.substr(from, saved.find('<', from) - from);
            if (held != std::to_string(value))
                what += (what.empty() ? "" : "; ") + id + "=" + held + " saved where " + id + "=" +
                        std::to_string(value) + " was asked for";
        }
        if (!what.empty())
            Fail(seed, what, skin, values, changes + "\nsaved: " + saved);
    }

    // After a history of controls (TakeThroughWrites) and a few refreshes, the shown skin draws and counts
    // as the skin opened with the last values saved, as the skin written at them and as a skin opened with
    // the state it saves, which holds the values asked for; none changes as the displays go on refreshing,
    // and the skin opened with the last values saves them back.
    void ExpectOpenedWrittenAndSaved(uint64_t seed, const SGeneratedSkin& skin, const SSkinValues& values,
                                     const std::string& changes)
    {
        RefreshToRest();
        const std::string saved = SavedState();
        ExpectSavedAsAsked(seed, skin, values, saved, changes);
        CSeededNumbers numbers(seed * 37 + 11);
        SSkinValues elsewhere;
        elsewhere.controls = AnyControlValues(skin, numbers);
        std::vector<std::string> params;
        for (const OrvakTest::SControl& control : skin.controls)
            params.push_back(control.id);
        const std::string lastValues = StateOf(values.controls);
        ExpectWatchedAs(seed, skin,
                        {{"built", "the skin opened with the last values saved", m_opened, lastValues},
                         {"written", "the skin written at the last values", values, ""},
                         {"saved", "a skin opened with the state it saved", elsewhere, saved}},
                        true, params, values, changes);
        // The skin opened with a state saves it back as it came, whatever its loops make of it.
        if (ShowAt(skin, m_opened, lastValues))
            ExpectSavedAsAsked(seed, skin, values, SavedState(),
                               changes + "\n(the state saved by the skin opened with the last values saved)");
    }

    // The history of a fade beside a count that follows the audio: the control "j" turned by a knob or a
    // state a few times, time passing between with the audio setting "v" anew every few milliseconds, then
    // time past the end of the fade. The audio then holds "v" at 0; `values` ends at the last "j".
    bool TakeThroughAFade(uint64_t seed, const SGeneratedSkin& skin, SSkinValues& values, std::string& changes)
    {
        CSeededNumbers numbers(seed * 31 + 7);
        values.controls = AnyControlValues(skin, numbers);
        changes = Opening(seed, skin, values);
        if (!ShowAt(skin, values))
            return false;
        const auto change = [&](int, bool) {
            if (numbers.OneIn(3))
                ApplyControls(skin, AnyControlValues(skin, numbers), values, changes);
            else
                Turn(skin, "j", numbers.Between(0, 8), values, changes);
        };
        InGroups(numbers, numbers.Between(1, 4), 2, changes, change, [&] {
            const int ms = numbers.Between(20, 1500);
            changes += " } @+" + std::to_string(ms) + "ms";
            PlayFor(ms);
        });
        changes += " @+" + std::to_string(kPastAnyFadeMs) + "ms";
        PlayFor(kPastAnyFadeMs);
        // (At 0, "c" has none of the items that come and go with "v", which start their fades anew.)
        Set("v", 0.0f);
        Refresh();
        return true;
    }

    // Time passing while the audio plays, "v" set anew every 40 ms.
    void PlayFor(int ms)
    {
        for (int elapsed = 0; elapsed < ms; elapsed += kAudioStepMs)
        {
            HearTheAudio();
            Advance(std::min(kAudioStepMs, ms - elapsed));
        }
    }

    // The fade ended: the skin draws as the skin written at the last "j" and left still past its fade.
    void ExpectTheFadeEnded(uint64_t seed, const SGeneratedSkin& skin, const SSkinValues& values,
                            const std::string& changes)
    {
        const SShown shown = Take();
        if (!ShowAt(skin, values))
            return;
        Set("v", 0.0f);
        Refresh();
        Advance(kPastAnyFadeMs);
        Refresh();
        const SShown written = Take();
        const bool failed = !(shown == written);
        KeepPictures(seed, {{"shown", &shown}, {"written", &written}}, failed);
        if (failed)
            Fail(seed,
                 std::string(shown.size == written.size ? "the pictures differ" : "the sizes differ") +
                     " from the skin written at the last values, past the end of its fade",
                 skin, values, changes);
    }

    // The values of the items of "c" that the history knows: set by the user, or by the master value,
    // in items that stood since.
    using SItemValues = std::map<int, int>;

    // The history of values set in items: the user sets the value of an item now and then, and turns the
    // controls that write the count or the master value, in groups that a refresh follows; the audio sets
    // "v" anew at each refresh, where it plays. `known` ends with the values each item that stood since
    // holds.
    bool TakeThroughItemValues(uint64_t seed, const SGeneratedSkin& skin, SSkinValues& values, SItemValues& known,
                               std::string& changes)
    {
        CSeededNumbers numbers(seed * 31 + 7);
        values.controls = AnyControlValues(skin, numbers);
        values.writtenCount = skin.writtenCount;
        changes = Opening(seed, skin, values);
        if (!ShowAt(skin, values))
            return false;
        const bool master = skin.unreached == OrvakTest::EUnreached::kMasterValueIntoItems;
        HearTheAudio();
        Refresh();
        int count = Count("c");
        for (int i = 0; i < count; ++i)
            known[i] = master ? ValueOf(values, "m") : kItemDefault;
        // An item whose count went below it went: what it holds anew the history does not know.
        const auto observe = [this, &count, &known]() {
            const int now = Count("c");
            for (auto it = known.lower_bound(now); it != known.end();)
                it = known.erase(it);
            count = now;
        };
        const auto change = [&](int, bool) {
            if (count > 0 && numbers.OneIn(2))
            {
                const int item = numbers.Between(0, count - 1);
                const int value = numbers.Between(0, 8);
                const std::string id = "c[" + std::to_string(item) + "].s";
                if (Param(id.c_str()).GetValue() == static_cast<float>(value))
                    changes += " (" + id + "=" + std::to_string(value) + " shown already)";
                else
                {
                    changes += " " + id + "=" + std::to_string(value);
                    Set(id.c_str(), static_cast<float>(value));
                    known[item] = value;
                }
            }
            else
            {
                // (The items that a master value writes keep their count: an item built anew takes what
                // the master value writes, while a state keeps what was set in it before it went.)
                const OrvakTest::SControl& control = master ? skin.controls.back() : AnyOf(skin.controls, numbers);
                const int value = numbers.Between(control.min, control.max);
                const bool changed = Param(control.id.c_str()).GetValue() != static_cast<float>(value);
                Turn(skin, control.id, value, values, changes);
                if (changed && master && control.id == "m")
                    for (auto& [item, held] : known)
                        held = value;
            }
            observe();
        };
        InGroups(numbers, numbers.Between(2, 5), 3, changes, change, [&] {
            changes += " }";
            HearTheAudio();
            Refresh();
            observe();
        });
        RefreshToRest();
        observe();
        return true;
    }

    // The values set in items stand: the model holds them, the state saved holds them, and the skin draws
    // as the same skin without the writers of its count and values, written at the count, opened with a
    // state that holds every item's value, and as the skin opened with the state it saved.
    void ExpectItemValuesStand(uint64_t seed, const SGeneratedSkin& skin, const SSkinValues& values,
                               const SItemValues& known, const std::string& changes)
    {
        const std::string saved = SavedState();
        std::string what;
        const int count = Count("c");
        std::vector<std::pair<std::string, int>> items;
        for (int i = 0; i < count; ++i)
        {
            const std::string id = "c[" + std::to_string(i) + "].s";
            const int held = static_cast<int>(std::lround(Param(id.c_str()).GetValue()));
            const auto it = known.find(i);
            if (it != known.end() && held != it->second)
                what += (what.empty() ? "" : "; ") + id + "=" + std::to_string(held) + " where " +
                        std::to_string(it->second) + " was set";
            const int value = it != known.end() ? it->second : held;
            items.emplace_back(id, value);
            const std::string name = "<name>" + id + "</name><value>";
            const size_t at = saved.find(name);
            const std::string stored =
                at == std::string::npos ? std::string() : saved.substr(at + name.size(), saved.find('<', at + name.size()) - at - name.size());
            if (at == std::string::npos || std::lround(std::strtod(stored.c_str(), nullptr)) != value)
                what += (what.empty() ? "" : "; ") + id + "=" + (stored.empty() ? std::string("nothing") : stored) +
                        " saved where it holds " + std::to_string(value);
        }
        if (!what.empty())
        {
            Fail(seed, what, skin, values, changes + "\nsaved: " + saved);
            return;
        }
        SSkinValues unwritten = values;
        unwritten.writtenCount = count;
        SSkinValues opened = values;
        opened.writtenCount = skin.writtenCount;
        SReference withoutWriters{"unwritten", "the skin without writers, opened with the items' values", unwritten,
                                  StateOf(items)};
        withoutWriters.text = &skin.unwritten;
        ExpectWatchedAs(seed, skin, {withoutWriters, {"saved", "the skin opened with the state it saved", opened, saved}},
                        true, {}, values, changes);
    }

    // The history of the kind, as the way of the skin takes it; false if the skin did not load.
    bool TakeBesideChanges(uint64_t seed, const SGeneratedSkin& skin, SSkinValues& values, SItemValues& known,
                           std::string& changes)
    {
        m_audioPlays = skin.heldByTheAudio;
        m_audioValue = 0;
        m_audioCycle = 4;
        switch (skin.unreached)
        {
        case OrvakTest::EUnreached::kFadeBesideAFollowingCount:
            return TakeThroughAFade(seed, skin, values, changes);
        case OrvakTest::EUnreached::kValuesSetInItems:
        case OrvakTest::EUnreached::kMasterValueIntoItems:
            return TakeThroughItemValues(seed, skin, values, known, changes);
        case OrvakTest::EUnreached::kLoopOfMultiLinks:
        case OrvakTest::EUnreached::kNestedCounts:
            break;
        }
        return TakeThroughWrites(seed, skin, values, changes);
    }

    // The history of a skin of links of any shape: a few groups of changes, each followed by a refresh of
    // the displays (the audio setting "v" anew where it plays), of controls turned as a knob turns them and
    // states applied as the host or a preset applies them. The counts move as the controls that set them
    // turn, while the links of the items that stand go on writing.
    bool TakeThroughLinkTopology(uint64_t seed, const SGeneratedSkin& skin, SSkinValues& values,
                                 std::string& changes)
    {
        m_audioPlays = skin.heldByTheAudio;
        m_audioValue = 0;
        m_audioCycle = 4;
        CSeededNumbers numbers(seed * 31 + 7);
        values.controls = AnyControlValues(skin, numbers);
        m_opened = values;
        changes = Opening(seed, skin, values);
        if (!ShowAt(skin, values))
            return false;
        // Skins of loops across items also read back, now and then, a state they saved earlier, as a
        // preset or an undo of the host does.
        const bool statesBack = GeneratedShapeOf(seed).loopsAcross;
        std::vector<std::pair<std::string, SSkinValues>> saved;
        const auto change = [&](int, bool) {
            if (statesBack && !saved.empty() && numbers.OneIn(4))
            {
                const auto& [state, at] = AnyOf(saved, numbers);
                changes += " state saved at {" + Listed(at.controls) + "}";
                ApplyState(state);
                values = at;
            }
            else if (numbers.OneIn(4))
                ApplyControls(skin, AnyControlValues(skin, numbers), values, changes);
            else
            {
                const OrvakTest::SControl& control = AnyOf(skin.controls, numbers);
                Turn(skin, control.id, numbers.Between(control.min, control.max), values, changes);
            }
        };
        InGroups(numbers, numbers.Between(2, 5), 3, changes, change, [&] {
            changes += " }";
            HearTheAudio();
            Refresh();
            if (statesBack && numbers.OneIn(2))
                saved.emplace_back(SavedState(), values);
        });
        return true;
    }

    // Each seed's skin through a history of its links (TakeThroughLinkTopology), then checked as built.
    void TakeEachThroughLinkTopology(const std::vector<uint64_t>& seeds)
    {
        for (const uint64_t seed : seeds)
        {
            const SRunning running(seed);
            const SGeneratedSkin skin = OrvakTest::GenerateSkin(seed, GeneratedShapeOf(seed));
            SSkinValues values;
            std::string changes;
            if (TakeThroughLinkTopology(seed, skin, values, changes))
                ExpectLinkTopologyAsBuilt(seed, skin, values, changes);
        }
    }

    // After a history of a skin of links of any shape and a few refreshes, the shown skin draws and counts
    // as the skin opened with the last values saved, as the skin written at them and as a skin opened with
    // the state it saved; none changes as the displays go on refreshing, and that state read back is saved
    // again as it was.
    void ExpectLinkTopologyAsBuilt(uint64_t seed, const SGeneratedSkin& skin, const SSkinValues& values,
                                   const std::string& changes)
    {
        CheckLinksOf(skin);
        RefreshToRest();
        const std::string saved = SavedState();
        CSeededNumbers numbers(seed * 37 + 11);
        SSkinValues elsewhere;
        elsewhere.controls = AnyControlValues(skin, numbers);
        std::vector<std::string> params;
        for (const OrvakTest::SControl& control : skin.controls)
            params.push_back(control.id);
        params.insert(params.end(), skin.derived.begin(), skin.derived.end());
        m_watchAfterTheAudio = true;
        ExpectWatchedAs(seed, skin,
                        {{"built", "the skin opened with the last values saved", m_opened, StateOf(values.controls)},
                         {"written", "the skin written at the last values", values, ""},
                         {"saved", "a skin opened with the state it saved", elsewhere, saved}},
                        true, params, values, changes);
        m_watchAfterTheAudio = false;
        m_checked = {};
        if (!ShowAt(skin, elsewhere, saved))
            return;
        RefreshToRest();
        const std::string again = SavedState();
        if (again != saved)
            Fail(seed, "the state saved, read back, is saved as another", skin, values,
                 changes + "\nsaved: " + saved + "\nsaved again: " + again);
    }

    static constexpr int kItemDefault = 2;
    static constexpr int kStandingItems = 1000;
    static constexpr uint64_t kWorkToSpare = 100;
    static constexpr int kAudioStepMs = 40;
    // Longer than any fade of the skins, with time to spare.
    static constexpr int kPastAnyFadeMs = 2500;
    static constexpr int kCountsSetByLinksMax = 20;
    // Whether "v" follows the audio, the value it was set to last, and the values it goes through.
    bool m_audioPlays = false;
    // The skins built to compare with are watched once the audio refreshed them (Watch).
    bool m_watchAfterTheAudio = false;
    int m_audioValue = 0;
    int m_audioCycle = 1000;
    SSkinValues m_opened;
    // The items that stand beside the skin where the work of its history is counted (-1: none), and the
    // work done once it was shown.
    int m_standing = -1;
    // The parse reports given before the skin shown opened.
    size_t m_reportsAtShow = 0;
    SCheckedLinks m_checked;
    uint64_t m_workAtOpen = 0;
    uint64_t m_itemWorkAtOpen = 0;
};

// Histories of counts, and of the items' inner counts, set through the skin's parameters.
TEST_P(GeneratedSkinCounts, HistoriesOfCountsDrawAsTheSkinBuiltAtTheLastCount)
{
    AfterEachHistory(EGeneratedTest::kHistories, [this](uint64_t seed, const SGeneratedSkin& skin,
                                                        const SSkinValues& values, const std::string& changes) {
        const SShown shown = Take();
        ExpectAsBuilt(seed, shown, skin, values, changes);
    });
}

// A count that follows a model value over time: the value moves in steps, several within one refresh or
// one a refresh, and the displays refresh as time passes; an inner count may change among them.
TEST_P(GeneratedSkinCounts, ACountFollowingAValueDrawsAsTheSkinBuiltAtItsLastValue)
{
    const std::vector<uint64_t> seeds = Seeds(EGeneratedTest::kFollowedValue);
    if (NoneAsked(seeds))
        GTEST_SKIP() << "the seed asked makes " << GeneratedKindName(AskedGeneratedSeed().seed);
    const auto value = [](int step) { return static_cast<float>(step) / OrvakTest::kFollowedValueScale; };
    for (const uint64_t seed : seeds)
    {
        const SRunning running(seed);
        const SGeneratedSkin skin = OrvakTest::GenerateSkin(seed, GeneratedShapeOf(seed));
        CSeededNumbers numbers(seed * 31 + 7);
        SSkinValues values;
        values.count = numbers.Between(0, OrvakTest::kFollowedValueScale);
        values.value = value(values.count);
        if (skin.innerCounts)
            values.innerCount = numbers.Between(0, 3);
        std::string changes = Opening(seed, skin, values);
        if (!ShowAt(skin, values))
            continue;
        const int steps = numbers.Between(2, 12);
        for (int s = 0; s < steps; ++s)
        {
            if (skin.innerCounts && numbers.OneIn(4))
            {
                SetM(numbers.Between(0, 3), values, changes);
            }
            else
            {
                values.count = std::clamp(values.count + numbers.Between(-3, 3), 0, OrvakTest::kFollowedValueScale);
                values.value = value(values.count);
                changes += " " + std::to_string(values.count) + "/8";
                Set("v", values.value);
            }
            const int ms = numbers.Between(5, 60);
            changes += " @+" + std::to_string(ms) + "ms";
            Advance(ms);
        }
        Refresh();
        const SShown shown = Take();
        ExpectAsBuilt(seed, shown, skin, values, changes);
    }
}

// Two collections whose counts link to each other, through formulas that may feed a count back into
// itself: after a history of counts and a few refreshes, the shown skin draws as the same skin built
// with the same values, and neither changes as the displays go on refreshing.
TEST_P(GeneratedSkinCounts, CountsLinkedToEachOtherDrawAsTheSkinBuiltWithTheSameValues)
{
    AfterEachHistory(EGeneratedTest::kLinkedCounts, [this](uint64_t seed, const SGeneratedSkin& skin,
                                                           const SSkinValues& values, const std::string& changes) {
        RefreshToRest();
        ExpectWatchedAs(seed, skin, {{"built", "the skin built with these values", values, ""}}, false, {}, values,
                        changes);
    });
}

// Counts that links set (ECountLinks): from the items of a collection or a FOREACH over it into
// collections written before and after them, through pairs of counts that mirror each other, or from
// items into the value that sets their own count; with the counted collection in percent of a side the
// skin does not fix, in each mode of hosting. After a history that climbs then falls, and a few refreshes,
// the shown skin draws and counts as the same skin opened with the last values saved (its collection at
// the count it is written at) and as the skin written at those values, and none changes as the displays
// go on refreshing. (Built fresh without a state, a skin whose items set the value that sets their count
// starts the loop from the count it is written at, before the value sets it.)
TEST_P(GeneratedSkinCounts, CountsSetByLinksDrawAsTheSkinBuiltOrWrittenAtTheLastValue)
{
    AfterEachHistory(EGeneratedTest::kCountsSetByLinks, [this](uint64_t seed, const SGeneratedSkin& skin,
                                                               const SSkinValues& values, const std::string& changes) {
        RefreshToRest();
        SSkinValues built = values;
        built.writtenCount = skin.writtenCount;
        SSkinValues written = values;
        written.writtenCount = values.count;
        ExpectWatchedAs(seed, skin,
                        {{"built", "the skin opened with the last values saved", built, StateOfCounts(skin, built)},
                         {"written", "the skin written at the last value", written, ""}},
                        true, {"n"}, built, changes);
    });
}

// Values that several writers set (EWrittenValues): links from a count and from a control into one value,
// a multi-link and a plain link into one count, a count that a value following the audio holds, links in
// items into another count or into a control, a connection between controls and multi-links from them,
// items setting the value that sets their count past the bound of that count; in each mode of hosting.
// After a history of knobs and states, and a few refreshes, the shown skin draws and counts as the skin
// opened with the last values saved, as the skin written at them and as a skin opened with the state it
// saves, which holds the values asked for; none changes as the displays go on refreshing (and the audio
// goes on playing), and the skin opened with the last values saves them back. Skins whose items set a
// count end with those items gone.
TEST_P(GeneratedSkinCounts, ValuesOfSeveralWritersDrawAsTheSkinOpenedOrWrittenAtTheLastValues)
{
    AfterEachHistory(EGeneratedTest::kSeveralWriters, [this](uint64_t seed, const SGeneratedSkin& skin,
                                                             const SSkinValues& values, const std::string& changes) {
        ExpectOpenedWrittenAndSaved(seed, skin, values, changes);
    });
}

// Parts that a change does not reach (EUnreached), beside counts and values that change, in each mode of
// hosting: a picture fading in items or at the top beside a count that follows the audio ends its fade
// as the skin written at the last value ends it; values the user set in items stand whatever else
// writes the items' count (two links, or a pair that lowers and raises it within one change as the
// audio or the build sets it) or their values (a master value), and the state saved holds them and
// reads back to them; counts in a loop of multi-links with a third following them, and nested counts
// beside a picture a percent wide, draw as the skin written at the last values.
TEST_P(GeneratedSkinCounts, WhatAChangeDoesNotReachStandsAsItWas)
{
    const std::vector<uint64_t> seeds = Seeds(EGeneratedTest::kBesideChanges);
    if (NoneAsked(seeds))
        GTEST_SKIP() << "the seed asked makes " << GeneratedKindName(AskedGeneratedSeed().seed);
    for (const uint64_t seed : seeds)
    {
        const SRunning running(seed);
        const SGeneratedSkin skin = OrvakTest::GenerateSkin(seed, GeneratedShapeOf(seed));
        SSkinValues values;
        SItemValues known;
        std::string changes;
        if (!TakeBesideChanges(seed, skin, values, known, changes))
            continue;
        switch (skin.unreached)
        {
        case OrvakTest::EUnreached::kFadeBesideAFollowingCount:
            ExpectTheFadeEnded(seed, skin, values, changes);
            break;
        case OrvakTest::EUnreached::kValuesSetInItems:
        case OrvakTest::EUnreached::kMasterValueIntoItems:
            ExpectItemValuesStand(seed, skin, values, known, changes);
            break;
        case OrvakTest::EUnreached::kLoopOfMultiLinks:
        case OrvakTest::EUnreached::kNestedCounts:
            ExpectOpenedWrittenAndSaved(seed, skin, values, changes);
            break;
        }
    }
}

// Links of any shape among the controls, a value they write, the counts of two or three collections and the
// values the items of one keep: plain links, multi-links and connections, at the top, in the items and in
// those of a FOREACH over them, an item writing its own collection's count, a count held by the audio; in
// each mode of hosting. After a history of knobs and states that moves the counts while the items' links
// stand, and a few refreshes, the shown skin draws and counts as the skin opened with the last values
// saved, as the skin written at them and as a skin opened with the state it saved, and that state reads
// back to itself.
TEST_P(GeneratedSkinCounts, LinksOfAnyShapeDrawAsTheSkinOpenedOrWrittenAtTheLastValues)
{
    const std::vector<uint64_t> seeds = Seeds(EGeneratedTest::kLinkTopologies);
    if (NoneAsked(seeds))
        GTEST_SKIP() << "the seed asked makes " << GeneratedKindName(AskedGeneratedSeed().seed);
    TakeEachThroughLinkTopology(seeds);
}

// Links that make loops (ELoops): rings of counts through the items of two or three collections, the items
// of a FOREACH setting the count of its source, items setting their own collection's count and links out
// of them, two links into the value an item keeps, a connection beside another writer, the skin's own
// links out of the order of what they write, each beside a control that sets a count; every count within
// its bound, in each mode of hosting. After a history of knobs and states and a few refreshes, the shown
// skin draws and counts as the skin opened with the last values saved, as the skin written at them and as
// a skin opened with the state it saved, and that state reads back to itself.
TEST_P(GeneratedSkinCounts, LoopsOfLinksDrawAsTheSkinOpenedOrWrittenAtTheLastValues)
{
    const std::vector<uint64_t> seeds = Seeds(EGeneratedTest::kLoops);
    if (NoneAsked(seeds))
        GTEST_SKIP() << "the seed asked makes " << GeneratedKindName(AskedGeneratedSeed().seed);
    TakeEachThroughLinkTopology(seeds);
}

// Loops across the items of collections and FOREACHes (ELoopsAcross): rings through a FOREACH's items,
// FOREACHes setting each other's source, a FOREACH setting its source's count beside a ring through items,
// loops that come to rest below the count a change gives, two writers of a count one of which ends a
// ring, items setting their own count from a control that the audio writes; a value that follows the
// audio may stand beside, every count within its bound, in each mode of hosting. After a history of knobs,
// states and states saved earlier read back, and a few refreshes, the shown skin draws and counts as the
// skin opened with the last values saved, as the skin written at them and as a skin opened with the state
// it saved, which reads back to itself; and wherever each ends, its links hold, link by link.
TEST_P(GeneratedSkinCounts, LoopsAcrossItemsEndWhereTheirLinksHold)
{
    const std::vector<uint64_t> seeds = Seeds(EGeneratedTest::kLoopsAcross);
    if (NoneAsked(seeds))
        GTEST_SKIP() << "the seed asked makes " << GeneratedKindName(AskedGeneratedSeed().seed);
    TakeEachThroughLinkTopology(seeds);
}

// The same histories beside a thousand items that no link reaches cost what they cost beside none, in the
// layout's and the light widgets' work and in items built, woken and let go: a change wakes, lays out and
// builds none of the items it does not reach. (Light widgets only, the skin of every fourth case: each
// is built three times, once beside the thousand.)
TEST_P(GeneratedSkinCounts, WhatAChangeDoesNotReachCostsNothing)
{
    std::vector<uint64_t> seeds = Seeds(EGeneratedTest::kBesideChanges);
    if (NoneAsked(seeds))
        GTEST_SKIP() << "the seed asked makes " << GeneratedKindName(AskedGeneratedSeed().seed);
    if (GetParam() != kTheAskedSeed && GetParam() % 4 != 0)
        GTEST_SKIP() << "the cost is counted in every fourth case";
    seeds.erase(std::remove_if(seeds.begin(), seeds.end(),
                               [](uint64_t seed) { return GeneratedShapeOf(seed).hosting != kLightHosting; }),
                seeds.end());
    if (seeds.empty())
        GTEST_SKIP() << "the cost is counted for light widgets alone, and the seed asked makes "
                     << GeneratedKindName(AskedGeneratedSeed().seed);
    for (const uint64_t seed : seeds)
    {
        const SRunning running(seed);
        const SGeneratedSkin skin = OrvakTest::GenerateSkin(seed, GeneratedShapeOf(seed));
        struct SWork
        {
            uint64_t layout = 0;
            uint64_t items = 0;
        };
        const auto work = [&](int standing, std::string& changes) {
            m_standing = standing;
            SSkinValues values;
            SItemValues known;
            const bool loaded = TakeBesideChanges(seed, skin, values, known, changes);
            m_standing = -1;
            SWork done;
            if (loaded)
                done = {OrvakTest::LayoutWork() - m_workAtOpen, ItemWork() - m_itemWorkAtOpen};
            return done;
        };
        std::string changes;
        const SWork alone = work(0, changes);
        const SWork beside = work(kStandingItems, changes);
        if (beside.layout > alone.layout + alone.layout / 4 + kWorkToSpare || beside.items > alone.items)
            ADD_FAILURE() << "the history costs " << beside.layout << " work units and " << beside.items
                          << " items built, woken or let go beside " << kStandingItems
                          << " items that no link reaches, " << alone.layout << " and " << alone.items
                          << " beside none, after " << changes << "\nskin: " << skin.besideStanding
                          << "\n(ORVAK_GENERATED_SKIN=" << seed << " runs it alone)";
    }
}

// A seed makes the same skin whatever the compiler (the generator draws its numbers in an order C++ fixes),
// and the seeds of each kind the skins they made when the kind came, however the generator grows: the
// skins of every seed the cases make, hashed kind by kind, against figures kept here. A change that is
// meant to change what seeds make changes these figures too.
TEST(GeneratedSkins, ASeedMakesTheSameSkinWhateverTheCompiler)
{
    const auto hashOfSkins = [](auto chosen) {
        uint64_t hash = 14695981039346656037ull;
        for (int index = 0; index < kGeneratedCases; ++index)
        {
            for (const uint64_t seed : SeedsOfCase(index, chosen))
            {
                for (const unsigned char c : OrvakTest::GenerateSkin(seed, GeneratedShapeOf(seed)).text)
                    hash = (hash ^ c) * 1099511628211ull;
            }
        }
        return hash;
    };
    const auto ofLightWidgets = [](const SGeneratedKind& kind) {
        return kind.hostings == 1 && kind.inTurn[0] == kLightHosting;
    };
    const auto ofCountsSetByLinks = [](const SGeneratedKind& kind) {
        return kind.test == EGeneratedTest::kCountsSetByLinks;
    };
    EXPECT_EQ(hashOfSkins(ofLightWidgets), 0x2dc91e05f22ef94eull) << "the skins of the seeds of light widgets changed";
    const auto ofSeveralWriters = [](const SGeneratedKind& kind) {
        return kind.test == EGeneratedTest::kSeveralWriters;
    };
    const auto besideChanges = [](const SGeneratedKind& kind) { return kind.test == EGeneratedTest::kBesideChanges; };
    const auto ofLinkTopologies = [](const SGeneratedKind& kind) {
        return kind.test == EGeneratedTest::kLinkTopologies;
    };
    const auto ofLoops = [](const SGeneratedKind& kind) { return kind.test == EGeneratedTest::kLoops; };
    const auto ofLoopsAcross = [](const SGeneratedKind& kind) { return kind.test == EGeneratedTest::kLoopsAcross; };
    const auto ofTheOthers = [&](const SGeneratedKind& kind) {
        return !ofLightWidgets(kind) && !ofCountsSetByLinks(kind) && !ofSeveralWriters(kind) && !besideChanges(kind) &&
               !ofLinkTopologies(kind) && !ofLoops(kind) && !ofLoopsAcross(kind);
    };
    EXPECT_EQ(hashOfSkins(ofTheOthers), 0x964922dbc9681b93ull)
        << "the skins of the seeds of native views and linked counts changed";
    EXPECT_EQ(hashOfSkins(ofCountsSetByLinks), 0xde696e20dabad43dull)
        << "the skins of the seeds of counts set by links changed";
    EXPECT_EQ(hashOfSkins(ofSeveralWriters), 0xa38b38fc4e9b6b3dull)
        << "the skins of the seeds of several writers changed";
    EXPECT_EQ(hashOfSkins(besideChanges), 0x8fb84e7a72317b32ull)
        << "the skins of the seeds of parts that a change does not reach changed";
    EXPECT_EQ(hashOfSkins(ofLinkTopologies), 0x45f79c2d9978146full)
        << "the skins of the seeds of links of any shape changed";
    EXPECT_EQ(hashOfSkins(ofLoops), 0x8e973fd935f1c38full) << "the skins of the seeds of loops of links changed";
    EXPECT_EQ(hashOfSkins(ofLoopsAcross), 0xcfbe36c5b39e6793ull)
        << "the skins of the seeds of loops across items changed";
}

INSTANTIATE_TEST_SUITE_P(Generated, GeneratedSkinCounts, testing::ValuesIn(GeneratedCases()),
                         [](const testing::TestParamInfo<int>& info) {
                             return info.param == kTheAskedSeed ? std::string("asked") : std::to_string(info.param);
                         });
} // namespace
