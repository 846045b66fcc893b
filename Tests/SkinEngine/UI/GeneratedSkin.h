#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace OrvakTest
{
// How a generated skin hosts its widgets.
enum class EWidgetHosting
{
    // Light widgets, all in the one native view the skin's content gets.
    kLight,
    // light_mode="false": every widget in a native view of its own, in the skin window itself.
    kNative,
    // Light widgets with native views among them: a widget that says system_widget="true" gets one of
    // its own, and a skin that says it (1 in 3) gives each widget outside another widget one.
    kMixed,
};

// What a generated skin is made of besides its tree of groups and widgets.
struct SSkinShape
{
    EWidgetHosting hosting = EWidgetHosting::kLight;
    // The parameter "v" (0 to 1) sets "n" through a link (`kFollowedValueScale` times it); "@V@" stands for
    // its default.
    bool countFollowsAValue = false;
    // A second counted collection "c2" (items of one widget or table row, written count 0 to 3), whose
    // count a link sets from the count of "c", and which most often sets the count of "c" back through
    // another link. Both counts stop at 16 (max_count), so that counts which feed each other stay small.
    bool linkedCounts = false;
    // Counts that links set in one of the ways ECountLinks names (the seed chooses which), "n" at most 20
    // and each linked count at most 16; "c" itself is written at a count of its own ("@K@"), so that a skin
    // built with a value of "n" alone differs from the skin written at it. The counted collection may stand
    // in a group sized in percent of a side the skin does not fix.
    bool countsSetByLinks = false;
    // Values that several writers set, in one of the ways EWrittenValues names (the seed chooses which):
    // links from persistent parameters a user sets (the skin's controls), from counts, from items and
    // from a value that follows the audio. The skin is written at its controls' values.
    bool severalWriters = false;
    // Parts that a change does not reach, beside counts and values that change, in one of the ways
    // EUnreached names (the seed chooses which).
    bool besideChanges = false;
    // Links of any shape among the skin's values, counts and the values its items keep
    // (SGeneratedSkin::topology says which).
    bool linkTopologies = false;
    // Links that make loops among them, in one of the shapes ELoops names (the seed chooses which).
    bool loops = false;
    // Loops through the items of FOREACHes and collections, in one of the shapes ELoopsAcross names (the
    // seed chooses which); links of any shape besides (linkTopologies) say how the skin is taken through
    // its history.
    bool loopsAcross = false;
};

// The loop a skin of loops (SSkinShape::loops) makes.
enum class ELoops
{
    // The items of "c" set the count of "d" from their own, those of "d" that of "c" (or of "e", whose
    // items set that of "c").
    kRingThroughItems,
    // The items of a FOREACH over "c" set the count of "c", from a control or from it and a control.
    kForEachSetsItsSource,
    // The items of "c" set its count from a control, and "r" or the count of "d" from their count or a
    // control (in the items of "c" or of a FOREACH over it).
    kItemsSetTheirCountAndMore,
    // Two links in the items of "c" set the value each keeps, one of the count of "c" the later.
    kTwoWritersOfAnItemsValue,
    // A connection keeps two of "r" and the counts together, and a link from a control writes one of them,
    // both at the top or both in the items of "c".
    kConnectionBesideWriters,
    // The skin's own links run from a control through "r" into a count (and on into another), in an order
    // the seed chooses.
    kTopLinksOutOfOrder,
};

// The loop a skin of loops across items (SSkinShape::loopsAcross) makes. Every count stops at its bound
// (max_count); a control sets the count of "c" (in all but kForEachBesideARing, where one may), and a
// value that follows the audio may write a control the loop reads or a count beside it.
enum class ELoopsAcross
{
    // The items of a FOREACH over "c" set the count of "d" (from the count of "c" or a control), the items
    // of "d" or of a FOREACH over it set that of "c": directly, through "e", or through "r" at the top.
    kRingThroughAForEach,
    // FOREACHes over "c" and "d", the items of each setting the other's source's count from their own.
    kForEachesSetEachOthersSource,
    // A ring of counts through the items of "c" and "d", beside a FOREACH over "c" whose items set the
    // count of "c" from a control.
    kForEachBesideARing,
    // The items of "c" set the count of "d" from their own, those of "d" set that of "c" back lower: held,
    // capped, halved or less by one, so that the loop comes to rest below the count a change gives "c".
    kRestsBelowTheChange,
    // The items of "c" set the count of "k1", which a ring "k1" to "k4" through their own items sets too;
    // one link of the ring writes a count that does not depend on what it reads.
    kTwoWritersThroughALoop,
    // The items of "c" set its own count from the control "k", which a value that follows the audio
    // writes, beside links among the counts of "c", "d" and "e" through their items.
    kOwnCountBesideTheAudio,
};

// How the links of a skin of counts set by links (SSkinShape::countsSetByLinks) set them.
enum class ECountLinks
{
    // A link in each item of "c", or of a FOREACH over it, sets the count of "b", written before the
    // link, and or of "d", written after it, from the count of "c".
    kFromItems,
    // The counts of "c" and "d" set each other through a pair of links whose formulas mirror each other.
    kMirrored,
    // A link in each item of "c" sets "n" from the count of "c", and "n" sets that count.
    kItemsSetTheirCount,
};

// How the values of a skin of several writers (SSkinShape::severalWriters) are written.
enum class EWrittenValues
{
    // A link in each item of "c", or of a FOREACH over it, sets the count of "d" (written before or
    // after it) from the count of "c", which "n" sets and the skin is written at.
    kByItemsThatGo,
    // A link from the count of "c" and one from the control "j" both set the opacity of the picture
    // "pic", in an order the seed chooses; "n" sets the count, or a value that follows the audio holds it.
    kByACountAndAControl,
    // A plain link from "n" and a multi-link from "n" and "k" (its mux function the seed's) both set the
    // count of "c"; a value that follows the audio may hold the count too.
    kByAMultiLinkAndALink,
    // A link in each item of "c", or of a FOREACH over it, sets the persistent "m" from "k" (to "k" or one
    // more); "m" sets the count of "d".
    kByItemsIntoAControl,
    // A connection keeps "p" and "q" together; a multi-link from some of them and "k" sets the count of
    // "c" through a mux function, and a plain link from one of them the count of "d".
    kThroughAConnection,
    // The items of "c", at most a few (max_count), set "n" from their count, and "n" sets that count: "n"
    // takes values past what the items can hold.
    kPastTheBoundOfALoop,
};

// What stands beside the changes of a skin of parts that a change does not reach (SSkinShape::besideChanges).
enum class EUnreached
{
    // A picture that an animated link fades to the control "j" (0 to 8), in each item of "c" or alone at the
    // top, beside "d", whose count follows "v" as a value that follows the audio does. The items of "c"
    // stand at 3, or follow "v" from 3 up: they never go.
    kFadeBesideAFollowingCount,
    // Each item of "c" holds a value of its own, "$ci$.s", shown as a text and as a picture's opacity,
    // which the user sets; the count of "c" is written by two links from the controls "a" and "b", or
    // lowered and raised within one change by a pair of links from "v", which the audio sets anew, or from
    // the control "z", as the skin is built.
    kValuesSetInItems,
    // The same values, which a link in each item sets from the control "m", a master value that each
    // item's follows until the user sets it; "n" sets the count.
    kMasterValueIntoItems,
    // "c", counted by "n", and "d" keep each other's counts through two multi-links, and "e" follows them.
    kLoopOfMultiLinks,
    // The items of "c", counted by "n", each hold a row of cells counted by "m" through a link in the
    // item, beside a picture a percent of their width.
    kNestedCounts,
};

// A persistent parameter of a skin of several writers that a user sets, as a knob or a state does; the
// skin says "@id@" where it is written at the parameter's value.
struct SControl
{
    std::string id;
    int min = 0;
    int max = 0;
};

// A link that writes the control `to` whenever the control `from` is set: `to` then holds `from` plus
// `offset`, within its range. A link that stands in items holds `to` there: asked for another value, by
// a knob or a state, `to` keeps what the link writes.
struct SControlLink
{
    std::string from;
    std::string to;
    int offset = 0;
    bool inItems = false;
};

// Skins made from a seed, for comparing a shown skin whose counts change with the same skin built at its
// final counts. Each holds one counted COLLECTION "c" somewhere in a tree of rows, columns, layer stacks,
// tables and pages, among pictures (plain, stretched, tiled, translucent) and texts (single lines and
// wrapped), with margins, spacing, alignments, flex, percent and fixed sizes, hidden groups and widgets;
// its items may hold collections of their own, a FOREACH may follow it, and a collection of fixed count
// may stand beside it. "@C@" stands for the count it is built at: the COLLECTION's count and the default
// of the persistent parameter "n" (0 to 30) that a link makes its count.
//
// Light skins without linked counts are made as they always were: a seed gives the same skin as before.
// The others may also hold widgets that hold groups and widgets of their own (IMAGE_GROUP_BOX without
// pictures), and collections in the items of "c" three deep, whose count in each item of "c" the
// persistent parameter "m" (0 to 3, "@M@" its default) may set through a link in the item. Skins of counts
// set by links, and skins of several writers, are made by roads of their own, so that the seeds of the
// other shapes keep their skins.
struct SGeneratedSkin
{
    std::string text;
    // The skin's elements as the generator chose them, a line, for a failure to show.
    std::string outline;
    // Whether the skin has the parameter "m".
    bool innerCounts = false;
    // The collections whose counts links set, "c" first, for a failure to show and a test to compare.
    std::vector<std::string> linkedCollections;
    // The count "c" is written at where the skin writes it apart from "n" ("@K@").
    int writtenCount = 0;
    // How links set the counts, where they do in one of the ways ECountLinks names.
    ECountLinks countLinks = ECountLinks::kFromItems;
    // The count of "c" sits in a group sized in percent of a side the skin does not fix.
    bool inPercentOfAnUnfixedSide = false;
    // Where several writers set the values: how, the controls in the order a saved state lists them, the
    // links between controls, and whether a value that follows the audio ("v", not persistent, set anew
    // at every refresh) holds a count through a link whose formula does not depend on it.
    EWrittenValues writtenValues = EWrittenValues::kByItemsThatGo;
    std::vector<SControl> controls;
    std::vector<SControlLink> controlLinks;
    bool heldByTheAudio = false;
    // Where the skin holds parts that a change does not reach: how; the skin without the writers of the
    // count of "c" and of the items' values, "c" written at "@K@", for values set in its items to be read
    // into; and the skin inside a row beside the collection "standing", written at "@S@" items that no link
    // reaches, for the work a change costs beside them.
    EUnreached unreached = EUnreached::kFadeBesideAFollowingCount;
    std::string unwritten;
    std::string besideStanding;
    // Where links of any shape join them (SSkinShape::linkTopologies): the links, a line each, as
    // "where: element", for a failure to show, and the values besides the controls that links write,
    // shown by the skin ("r").
    std::vector<std::string> topology;
    std::vector<std::string> derived;
    // Where links make loops (SSkinShape::loops): which.
    ELoops loop = ELoops::kRingThroughItems;
    // Where links make loops across items (SSkinShape::loopsAcross): which.
    ELoopsAcross loopAcross = ELoopsAcross::kRingThroughAForEach;
};

constexpr int kFollowedValueScale = 8;

SGeneratedSkin GenerateSkin(uint64_t seed, const SSkinShape& shape);

// The values a generated skin is built with.
struct SSkinValues
{
    int count = 0;
    // "v", where the count follows it.
    float value = 0.0f;
    // "m", where the skin has it.
    int innerCount = 0;
    // The count "c" is written at, where the skin writes it apart from "n".
    int writtenCount = 0;
    // The value of each control, where the skin has controls.
    std::vector<std::pair<std::string, int>> controls;
    // The items beside the skin in its text SGeneratedSkin::besideStanding.
    int standing = 0;
};

// The text with every "@C@", "@V@", "@M@", "@K@" and "@S@" given its value, and the "@id@" of each control.
std::string AtValues(std::string text, const SSkinValues& values);

// A link of a skin as its text places it, for a test to check, link by link, where the skin ends.
struct SSkinLink
{
    enum class EKind
    {
        kLink,
        kMultiLink,
        // Its two ends are `from` and `to`.
        kConnection,
    };
    EKind kind = EKind::kLink;
    // The collection in whose items the link stands ("" at the top), and whether those are the items of a
    // FOREACH over it.
    std::string holder;
    bool inForEach = false;
    // The name its holder gives each item ("ci" for "$ci$"), where it stands in items.
    std::string itemName;
    std::vector<std::string> from;
    std::string to;
    // As written: "" for none (the identity).
    std::string formula;
    std::string mux;
    // The element as the text writes it.
    std::string text;
};

// The links of a skin's text (PARAM_LINK, PARAM_MULTI_LINK, PARAM_CONNECTION), in the order it writes
// them; those in items name the innermost COLLECTION or FOREACH that holds them.
std::vector<SSkinLink> LinksOf(const std::string& text);

// The bound (max_count) of each COLLECTION of a skin's text that says one, by its id.
std::map<std::string, int> BoundsOf(const std::string& text);
// The ids of the PARAM elements of a skin's text (those in items as written: "$ci$.s").
std::vector<std::string> ParamsOf(const std::string& text);

// What a formula of the generated skins gives for `x` ("" gives x): numbers, x, + - * /, parentheses,
// min, max and floor. False where the text is none of that.
bool Evaluate(const std::string& formula, double x, double& y);

// A small generator of numbers from a seed, the same on every platform and library. C++ leaves the order
// open in which the operands of most operators and the arguments of a call are evaluated: code that draws
// from it draws once an expression, so that a seed gives the same skin whatever the compiler.
class CSeededNumbers
{
public:
    explicit CSeededNumbers(uint64_t seed) : m_state(seed) {}
    uint64_t Next();
    // An integer from `low` to `high`, both included.
    int Between(int low, int high);
    // True once in `n` draws, on average.
    bool OneIn(int n) { return Between(1, n) == 1; }

private:
    uint64_t m_state;
};
} // namespace OrvakTest
