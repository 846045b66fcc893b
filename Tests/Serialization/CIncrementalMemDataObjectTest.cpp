/*
 * Checks how snapshots share unchanged records with the snapshot they were built against. A test
 * writes a state into a first snapshot, then writes the same or a changed state into a second one
 * that was given the first as its previous. Sharing shows as a reference count of 2, a new record
 * as 1, and IsUnchanged sums up the whole write. Values are compared as text made by Describe,
 * while nested objects are compared by the address of their snapshot. The last test leaves sharing
 * aside and runs thousands of writes and removals against a plain map.
 */
#include "Orvak/Serialization/CIncrementalMemDataObject.h"
#include "Orvak/Serialization/IDeSerialize.h"
#include "Orvak/Serialization/ISerialize.h"

#include "Serialization/SerializationTestTypes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace Orvak::Serialization;

namespace
{
// An item as text, exact to the bit, whatever its kind: two items describe alike only when a reader
// gets the very same value from both.
std::string Describe(const IReadDataStream& stream, const char* name)
{
    // The reads are tried one after another and the first that succeeds names the kind, which
    // works because a read refuses an item of another kind. There is no attempt for nested
    // objects, so the tests reach those through NestedOf.
    bool b = false;
    int i = 0;
    float f = 0;
    double d = 0;
    char* text = nullptr;
    void* data = nullptr;
    int size = 0;
    char line[64];
    if (stream.ReadBool(name, b))
        return b ? "bool 1" : "bool 0";
    if (stream.ReadInt(name, i))
        return "int " + std::to_string(i);
    if (stream.ReadFloat(name, f))
    {
        // Going through the bits keeps apart what a decimal text or == would blur: 0.0 and -0.0
        // compare equal, and a NaN differs even from itself.
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        std::snprintf(line, sizeof line, "float %08x", static_cast<unsigned>(bits));
        return line;
    }
    if (stream.ReadDouble(name, d))
    {
        uint64_t bits;
        std::memcpy(&bits, &d, sizeof bits);
        std::snprintf(line, sizeof line, "double %016llx", static_cast<unsigned long long>(bits));
        return line;
    }
    if (stream.ReadString(name, text))
    {
        // The read hands over an array that the caller must free, so it is owned before the text
        // is built. Null text gets its own wording, apart from empty text, which gives text ''.
        std::unique_ptr<char[]> owned(text);
        return text != nullptr ? "text '" + std::string(text) + "'" : "text null";
    }
    if (stream.ReadData(name, data, size))
    {
        // An empty block skips the loop and gives just "data", whether the pointer is null or not.
        std::unique_ptr<unsigned char[]> owned(static_cast<unsigned char*>(data));
        std::string result = "data";
        for (int k = 0; k < size; ++k)
            result += " " + std::to_string(owned[k]);
        return result;
    }
    return "<missing>";
}

// Remembers the nested stream it was given, and what it holds.
class CNestedProbe : public IDeSerialize
{
public:
    // The cast gives null for any other kind of stream, which then counts as a failed read. The
    // stored pointer is not owned and is used after this call returns.
    bool DeSerialize(const IReadDataStream& stream) override
    {
        m_seen = dynamic_cast<const CIncrementalMemDataObject*>(&stream);
        return m_seen != nullptr;
    }

    const CIncrementalMemDataObject* Seen() const { return m_seen; }

private:
    const CIncrementalMemDataObject* m_seen = nullptr;
};

// Gives the address of the nested snapshot held under a name. The address is good only while some
// snapshot still holds that nested one, and it is null if the read never reached the probe.
const CIncrementalMemDataObject* NestedOf(const CIncrementalMemDataObject& snapshot, const char* name)
{
    CNestedProbe probe;
    EXPECT_TRUE(snapshot.ReadObject(name, probe)) << name;
    return probe.Seen();
}

class CInner : public ISerialize
{
public:
    int a = 1;
    float b = 2.5f;
    std::string c = "inner";

    bool Serialize(IWriteDataStream& stream) const override
    {
        return stream.WriteInt("a", a) && stream.WriteFloat("b", b) && stream.WriteString("c", c.c_str());
    }
};

// Ten items, one of every kind and a nested object among them.
class CTenItems : public ISerialize
{
public:
    // The position of a name here is the number that Change takes, so the two lists must keep the
    // same order. The last name is the empty string, which is a valid name like the others.
    static constexpr int kCount = 10;
    static constexpr const char* kNames[kCount] = {"flag", "count", "gain", "time", "label",
                                                   "none", "block", "empty", "inner", ""};

    bool flag = true;
    int count = 7;
    float gain = 0.25f;
    double time = 1.0 / 3.0;
    std::string label = "left";
    std::vector<unsigned char> block{1, 2, 3};
    CInner inner;
    int unnamed = -4;

    // Alters the value of one item while leaving its kind and the other nine alone. Items 5 and 7
    // stay as they are, so a test that expects a difference has to skip them.
    void Change(int item)
    {
        switch (item)
        {
        case 0: flag = !flag; break;
        case 1: ++count; break;
        case 2: gain *= 2; break;
        case 3: time += 1; break;
        case 4: label += "!"; break;
        case 5: break; // the null text cannot change without changing kind
        // The block goes from 1 2 3 to 1 9 3. Its size stays at 3, so the change can be noticed
        // only by comparing the bytes.
        case 6: block[1] = 9; break;
        case 7: break;
        case 8: inner.b = -1; break;
        case 9: --unnamed; break;
        }
    }

    bool Serialize(IWriteDataStream& stream) const override
    {
        // The chain stops at the first write that fails, so a result of true means that all ten
        // items were accepted.
        return stream.WriteBool("flag", flag) && stream.WriteInt("count", count) &&
               stream.WriteFloat("gain", gain) && stream.WriteDouble("time", time) &&
               stream.WriteString("label", label.c_str()) && stream.WriteString("none", nullptr) &&
               stream.WriteData("block", block.data(), static_cast<int>(block.size())) &&
               stream.WriteData("empty", nullptr, 0) && stream.WriteObject("inner", inner) &&
               stream.WriteInt("", unnamed);
    }
};

// Writes a state into a new snapshot. With a null previous it shares nothing, which the tests also
// use to get a reference value that no sharing can have influenced.
std::unique_ptr<CIncrementalMemDataObject> Snapshot(const ISerialize& state,
                                                    const CIncrementalMemDataObject* previous)
{
    auto snapshot = std::make_unique<CIncrementalMemDataObject>(previous);
    EXPECT_TRUE(state.Serialize(*snapshot));
    return snapshot;
}

// An object given as a function, for one-off states.
class CWriter : public ISerialize
{
public:
    explicit CWriter(std::function<void(IWriteDataStream&)> write) : m_write(std::move(write)) {}
    // The results of the single writes are dropped, so the check in Snapshot passes for such a
    // state in any case. The tests look at what the snapshot holds instead.
    bool Serialize(IWriteDataStream& stream) const override
    {
        m_write(stream);
        return true;
    }

private:
    std::function<void(IWriteDataStream&)> m_write;
};
} // namespace

TEST(CIncrementalMemDataObject, UnchangedOnlyWithAPreviousSnapshotAndNothingNew)
{
    CIncrementalMemDataObject empty;
    EXPECT_FALSE(empty.IsUnchanged()) << "no previous snapshot, no items";

    CIncrementalMemDataObject first;
    first.WriteInt("x", 1);
    EXPECT_FALSE(first.IsUnchanged()) << "no previous snapshot";

    // Leaving out an item does not count as a change: x is missing here and the snapshot still
    // reports unchanged. Only writes are compared, so a state must write the same names each time
    // for the answer to mean equality.
    CIncrementalMemDataObject nothingWritten(&first);
    EXPECT_TRUE(nothingWritten.IsUnchanged()) << "previous snapshot, no items";
    EXPECT_FALSE(nothingWritten.HasValue("x")) << "items are never read from the previous snapshot";

    CIncrementalMemDataObject same(&first);
    same.WriteInt("x", 1);
    EXPECT_TRUE(same.IsUnchanged());
    same.WriteInt("y", 1);
    EXPECT_FALSE(same.IsUnchanged()) << "an item the previous snapshot lacks";
}

TEST(CIncrementalMemDataObject, UnchangedRewriteSharesEveryRecord)
{
    CTenItems state;
    auto first = Snapshot(state, nullptr);
    auto second = Snapshot(state, first.get());
    EXPECT_TRUE(second->IsUnchanged());
    for (const char* name : CTenItems::kNames)
    {
        // Each of the two snapshots holds the record once, hence 2. A copy with equal contents
        // would read the same but show 1.
        EXPECT_EQ(second->GetReferenceCount(name), 2) << name;
        EXPECT_EQ(Describe(*second, name), Describe(*first, name)) << name;
    }
    EXPECT_EQ(Describe(*second, "label"), "text 'left'");
    EXPECT_EQ(Describe(*second, "none"), "text null");
    EXPECT_EQ(Describe(*second, "empty"), "data");
    EXPECT_EQ(NestedOf(*second, "inner"), NestedOf(*first, "inner")) << "the nested snapshot is shared whole";
}

TEST(CIncrementalMemDataObject, OneChangedItemOfTenGetsTheOnlyNewRecord)
{
    for (int changed = 0; changed < CTenItems::kCount; ++changed)
    {
        // The null text and the empty block are not altered by Change, so for them the second
        // snapshot would rightly be unchanged.
        if (changed == 5 || changed == 7)
            continue;
        const char* changedName = CTenItems::kNames[changed];
        CTenItems state;
        auto first = Snapshot(state, nullptr);
        // Taken as text before the change, so that a later write into a record shared by both
        // snapshots would show up as a difference.
        const std::string before = Describe(*first, changedName);
        state.Change(changed);
        auto second = Snapshot(state, first.get());

        EXPECT_FALSE(second->IsUnchanged()) << changedName;
        // Comparing pointers is enough, since both names come from the same array. For changed =
        // 1, count must have 1 reference and the other nine items 2.
        for (const char* name : CTenItems::kNames)
            EXPECT_EQ(second->GetReferenceCount(name), name == changedName ? 1 : 2) << changedName << " / " << name;
        EXPECT_EQ(Describe(*first, changedName), before) << "the older snapshot keeps its value";
        auto fresh = Snapshot(state, nullptr);
        EXPECT_EQ(Describe(*second, changedName), Describe(*fresh, changedName));
    }
}

TEST(CIncrementalMemDataObject, ChangesOfKindAndValueAreSeenExactly)
{
    using Write = std::function<void(IWriteDataStream&)>;
    // The same NaN written twice must be shared although NaN never equals itself, so a comparison
    // with == would fail these cases.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const double dnan = std::numeric_limits<double>::quiet_NaN();
    const unsigned char ab[] = {1, 2};
    const unsigned char ac[] = {1, 3};
    CInner inner;
    struct SCase
    {
        const char* label;
        Write first;
        Write second;
        bool unchanged;
    };
    // Each case writes x twice, first into the older snapshot and then into the newer one. The
    // text and block case uses size 2 to include the terminating zero, so both hold the bytes of
    // "a" and a zero and differ in kind alone.
    const SCase cases[] = {
        {"int to float of the same value", [](auto& s) { s.WriteInt("x", 1); }, [](auto& s) { s.WriteFloat("x", 1.0f); }, false},
        {"float to double of the same value", [](auto& s) { s.WriteFloat("x", 0.5f); }, [](auto& s) { s.WriteDouble("x", 0.5); }, false},
        {"int to bool", [](auto& s) { s.WriteInt("x", 1); }, [](auto& s) { s.WriteBool("x", true); }, false},
        {"same bool", [](auto& s) { s.WriteBool("x", true); }, [](auto& s) { s.WriteBool("x", true); }, true},
        {"other bool", [](auto& s) { s.WriteBool("x", true); }, [](auto& s) { s.WriteBool("x", false); }, false},
        {"null text to empty text", [](auto& s) { s.WriteString("x", nullptr); }, [](auto& s) { s.WriteString("x", ""); }, false},
        {"empty text to null text", [](auto& s) { s.WriteString("x", ""); }, [](auto& s) { s.WriteString("x", nullptr); }, false},
        {"null text to null text", [](auto& s) { s.WriteString("x", nullptr); }, [](auto& s) { s.WriteString("x", nullptr); }, true},
        {"same text", [](auto& s) { s.WriteString("x", "ab"); }, [](auto& s) { s.WriteString("x", "ab"); }, true},
        {"longer text", [](auto& s) { s.WriteString("x", "ab"); }, [](auto& s) { s.WriteString("x", "abc"); }, false},
        {"empty block to empty block", [](auto& s) { s.WriteData("x", nullptr, 0); }, [&](auto& s) { s.WriteData("x", ab, 0); }, true},
        {"block of other bytes", [&](auto& s) { s.WriteData("x", ab, 2); }, [&](auto& s) { s.WriteData("x", ac, 2); }, false},
        {"shorter block", [&](auto& s) { s.WriteData("x", ab, 2); }, [&](auto& s) { s.WriteData("x", ab, 1); }, false},
        {"text to block of its bytes", [](auto& s) { s.WriteString("x", "a"); }, [](auto& s) { s.WriteData("x", "a", 2); }, false},
        // A shared record must read back as what was written, so NaN and the sign of zero count.
        {"number to NaN", [](auto& s) { s.WriteFloat("x", 0.5f); }, [&](auto& s) { s.WriteFloat("x", nan); }, false},
        {"NaN to number", [&](auto& s) { s.WriteFloat("x", nan); }, [](auto& s) { s.WriteFloat("x", 0.5f); }, false},
        {"same NaN", [&](auto& s) { s.WriteFloat("x", nan); }, [&](auto& s) { s.WriteFloat("x", nan); }, true},
        {"double NaN to number", [&](auto& s) { s.WriteDouble("x", dnan); }, [](auto& s) { s.WriteDouble("x", 2.0); }, false},
        {"zero to negative zero", [](auto& s) { s.WriteDouble("x", 0.0); }, [](auto& s) { s.WriteDouble("x", -0.0); }, false},
        {"nested object to int", [&](auto& s) { s.WriteObject("x", inner); }, [](auto& s) { s.WriteInt("x", 1); }, false},
        {"int to nested object", [](auto& s) { s.WriteInt("x", 1); }, [&](auto& s) { s.WriteObject("x", inner); }, false},
    };
    for (const SCase& c : cases)
    {
        CWriter first(c.first);
        CWriter second(c.second);
        auto older = Snapshot(first, nullptr);
        auto newer = Snapshot(second, older.get());
        // Written without a previous snapshot, this shows what the second write should read back
        // as. If a record were shared wrongly, the newer snapshot would give the older value and
        // differ from it.
        auto fresh = Snapshot(second, nullptr);
        EXPECT_EQ(newer->IsUnchanged(), c.unchanged) << c.label;
        EXPECT_EQ(newer->GetReferenceCount("x"), c.unchanged ? 2 : 1) << c.label;
        EXPECT_EQ(Describe(*newer, "x"), Describe(*fresh, "x")) << c.label;
    }
}

TEST(CIncrementalMemDataObject, NestedObjectWithOneChangeSharesTheRest)
{
    CInner inner;
    // The lambda holds inner by reference, so the change to inner.b below reaches the second
    // snapshot without building a new state.
    CWriter state([&](IWriteDataStream& s) {
        s.WriteObject("inner", inner);
        s.WriteInt("outer", 3);
    });
    auto first = Snapshot(state, nullptr);
    inner.b = 7.0f;
    auto second = Snapshot(state, first.get());

    EXPECT_FALSE(second->IsUnchanged());
    EXPECT_EQ(second->GetReferenceCount("outer"), 2);
    EXPECT_EQ(second->GetReferenceCount("inner"), 1);
    const CIncrementalMemDataObject* oldNested = NestedOf(*first, "inner");
    const CIncrementalMemDataObject* newNested = NestedOf(*second, "inner");
    // These checks stop the test, because the pointers are used right after them.
    ASSERT_NE(oldNested, nullptr);
    ASSERT_NE(newNested, nullptr);
    ASSERT_NE(newNested, oldNested);
    // The outer record for inner is new, yet sharing goes on one level down: a and c are held by
    // both nested snapshots, and only b was made anew.
    EXPECT_EQ(newNested->GetReferenceCount("a"), 2);
    EXPECT_EQ(newNested->GetReferenceCount("b"), 1);
    EXPECT_EQ(newNested->GetReferenceCount("c"), 2);
    // 7.0 is 1.75 times 4, which has the bits 40e00000, and 2.5 is 1.25 times 2, which has
    // 40200000. The old nested snapshot must still hold the second.
    EXPECT_EQ(Describe(*newNested, "b"), "float 40e00000");
    EXPECT_EQ(Describe(*oldNested, "b"), "float 40200000");

    // The next snapshot compares against the nested snapshot just made, not the first one.
    auto third = Snapshot(state, second.get());
    EXPECT_TRUE(third->IsUnchanged());
    EXPECT_EQ(NestedOf(*third, "inner"), newNested);
}

TEST(CIncrementalMemDataObject, SecondWriteOfANameWinsAndLetsGoOfTheFirst)
{
    CIncrementalMemDataObject first;
    first.WriteInt("x", 1);
    CIncrementalMemDataObject second(&first);
    // An equal value takes a share in the record of the first snapshot, raising its count to 2.
    // The float below replaces that share, so the count must fall back to 1.
    second.WriteInt("x", 1);
    EXPECT_EQ(first.GetReferenceCount("x"), 2);
    second.WriteFloat("x", 2.0f);
    EXPECT_EQ(first.GetReferenceCount("x"), 1);
    EXPECT_EQ(Describe(second, "x"), "float 40000000");
    EXPECT_FALSE(second.IsUnchanged());

    EXPECT_TRUE(second.RemoveValue("x"));
    EXPECT_TRUE(second.RemoveValue("x")) << "a missing name is no failure";
    EXPECT_EQ(Describe(second, "x"), "<missing>");
    // Removing x from the second snapshot drops only its own hold and leaves the first snapshot as
    // it was.
    EXPECT_EQ(Describe(first, "x"), "int 1");
}

TEST(CIncrementalMemDataObject, NewerSnapshotOutlivesTheOlderOneItSharesWith)
{
    CTenItems state;
    auto first = Snapshot(state, nullptr);
    auto second = Snapshot(state, first.get());
    // The expected values are kept as strings, because the first snapshot and the addresses of its
    // records cannot be used once it is gone.
    std::vector<std::string> expected;
    for (const char* name : CTenItems::kNames)
        expected.push_back(Describe(*first, name));
    const std::string nestedB = Describe(*NestedOf(*first, "inner"), "b");

    // Destroying the older snapshot gives up its share of each record. The count goes from 2 to 1
    // and the newer snapshot becomes the sole holder, with the values still readable.
    first.reset();
    for (int k = 0; k < CTenItems::kCount; ++k)
    {
        EXPECT_EQ(Describe(*second, CTenItems::kNames[k]), expected[k]) << CTenItems::kNames[k];
        EXPECT_EQ(second->GetReferenceCount(CTenItems::kNames[k]), 1) << CTenItems::kNames[k];
    }
    EXPECT_EQ(Describe(*NestedOf(*second, "inner"), "b"), nestedB);
}

TEST(CIncrementalMemDataObject, FailedNestedWriteLeavesTheItemOut)
{
    SerializationTest::CFailingWriter failing;
    CIncrementalMemDataObject snapshot;
    // An item already stands under the name, so this also checks that a failed nested write takes
    // the earlier value away instead of leaving it in place.
    snapshot.WriteInt("item", 1);
    EXPECT_FALSE(snapshot.WriteObject("item", failing));
    EXPECT_FALSE(snapshot.HasValue("item"));
    // A null name is refused by the writes and finds nothing when read, unlike the empty name,
    // which is an ordinary one.
    EXPECT_FALSE(snapshot.WriteInt(nullptr, 1));
    EXPECT_FALSE(snapshot.WriteObject(nullptr, failing));
    EXPECT_EQ(Describe(snapshot, nullptr), "<missing>");
}

TEST(CIncrementalMemDataObject, ClearedSnapshotFillsAgainAgainstItsPrevious)
{
    CTenItems state;
    auto first = Snapshot(state, nullptr);
    auto second = Snapshot(state, first.get());
    // Clearing lets go of the shared records, so the first snapshot is back to 1, but it does not
    // make the snapshot count as unchanged. That takes the separate ResetUnchanged below, needed
    // before the snapshot is filled again.
    second->Clear();
    EXPECT_FALSE(second->IsUnchanged());
    EXPECT_FALSE(second->HasValue("count"));
    EXPECT_EQ(first->GetReferenceCount("count"), 1);

    second->ResetUnchanged();
    EXPECT_TRUE(second->IsUnchanged());
    EXPECT_TRUE(state.Serialize(*second));
    EXPECT_TRUE(second->IsUnchanged());
    EXPECT_EQ(second->GetReferenceCount("count"), 2);

    // Without a previous snapshot nothing is shared and nothing counts as unchanged.
    second->SetPrevious(nullptr);
    EXPECT_FALSE(second->IsUnchanged());
    second->Clear();
    second->ResetUnchanged();
    EXPECT_FALSE(second->IsUnchanged());
    EXPECT_TRUE(state.Serialize(*second));
    EXPECT_FALSE(second->IsUnchanged());
    EXPECT_EQ(second->GetReferenceCount("count"), 1);
}

// Writes and removals in a mixed order, against a plain map: the index must find every item it holds
// and nothing else, whatever collisions and removals did to its probe runs.
TEST(CIncrementalMemDataObject, IndexHoldsExactlyWhatWasWrittenAndNotRemoved)
{
    CIncrementalMemDataObject snapshot;
    std::map<std::string, int> model;
    uint32_t seed = 12345;
    // The seed is fixed, so a failure repeats with the same steps. The low bits of such a
    // generator have short cycles (the lowest just alternates), so the top 24 bits are used.
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    for (int step = 0; step < 3000; ++step)
    {
        // With 97 names and 3000 steps each name comes up about 31 times, so names are
        // overwritten, removed and written again. About a third of the steps remove, at times a
        // name that is not there.
        const std::string name = "n" + std::to_string(next() % 97);
        if (next() % 3 == 0)
        {
            snapshot.RemoveValue(name.c_str());
            model.erase(name);
        }
        else
        {
            const int value = static_cast<int>(next() % 1000);
            snapshot.WriteInt(name.c_str(), value);
            model[name] = value;
        }
        // Compares after steps 99, 199 and so on up to 2999. All 97 names are looked up, so an
        // item that survived its removal is noticed as well as a lost one.
        if (step % 100 == 99 || step == 2999)
        {
            for (int k = 0; k < 97; ++k)
            {
                const std::string probe = "n" + std::to_string(k);
                const auto found = model.find(probe);
                const std::string expected = found != model.end() ? "int " + std::to_string(found->second) : "<missing>";
                ASSERT_EQ(Describe(snapshot, probe.c_str()), expected) << "step " << step;
            }
        }
    }
}
