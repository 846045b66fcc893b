/*
 * Checks how the dictionary stores objects under text identifiers, who deletes them and what its
 * listeners and iterators see. The last argument of AddObject decides ownership: with 1 the
 * dictionary deletes the object, with 0 it stays the caller's. Counting objects report each
 * deletion through an int in the test, and a recorder attached to the add or remove event notes
 * the identifier and whether the entry could be found at that moment. Listeners are taken off
 * again before each test ends.
 */
#include "Orvak/Containers/TStdIterator.h"
#include "Orvak/Core/TCommand.h"
#include "Orvak/Runtime/CDynamicObject.h"
#include "Orvak/SkinEngine/Model/CDynamicObjectsDictionary.h"

#include "SkinEngine/Model/SkinModelTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <utility>

using Orvak::Runtime::CDynamicObject;
using Orvak::Runtime::IDynamicObject;
using Orvak::SkinEngine::CDynamicObjectsDictionary;
using Entry = Orvak::SkinEngine::ISkinDynamicObjectsDictionary::Entry;

namespace
{
// Adds one to the caller's int when it is destroyed. That int must outlive the object, so the
// tests declare it first.
class CCountedObject : public CDynamicObject
{
public:
    explicit CCountedObject(int* deletions) : m_deletions(deletions) {}
    ~CCountedObject() override { ++*m_deletions; }

private:
    int* m_deletions;
};

// Records each entry event and whether the dictionary still found the entry while it ran.
class CEntryRecorder
{
public:
    explicit CEntryRecorder(CDynamicObjectsDictionary& dictionary) : m_dictionary(dictionary) {}

    void OnEntry(Entry& entry)
    {
        // Stored as a string of its own, so the record stays readable after the entry has left the
        // dictionary.
        ids.emplace_back(entry.id);
        // Looks the entry up from inside the event, which shows whether it is raised while the
        // dictionary still holds the object.
        foundDuring.push_back(m_dictionary.FindObject(entry.id) == entry.object);
    }

    std::vector<std::string> ids;
    std::vector<bool> foundDuring;
    // Bound to this recorder's address, so the recorder must stay in place while the command is
    // registered.
    Orvak::Core::TArgCommand<CEntryRecorder, Entry&> command{this, &CEntryRecorder::OnEntry};

private:
    CDynamicObjectsDictionary& m_dictionary;
};
} // namespace

TEST(CDynamicObjectsDictionary, DuplicateIdentifierIsRefusedLoggedAndTheOwnedObjectDeleted)
{
    Orvak::CoreUtilities::CMemMessageLog log;
    CDynamicObjectsDictionary dictionary(&log);
    CEntryRecorder added(dictionary);
    dictionary.GetEntryAddedEventProvider().AddListener(added.command);
    CDynamicObject first;
    int deletions = 0;

    ASSERT_TRUE(dictionary.AddObject("a", &first, 0));
    // Passed with ownership, so the dictionary has to delete it even though it refuses it; the
    // caller keeps no pointer and could not free it.
    EXPECT_FALSE(dictionary.AddObject("a", new CCountedObject(&deletions), 1));
    EXPECT_EQ(deletions, 1);
    EXPECT_EQ(dictionary.FindObject("a"), &first);
    EXPECT_EQ(OrvakTest::MessagesOf(log),
              std::vector<std::string>{"0:'a' : this object identifier already exists, use another identifier."});
    // One event for two attempts: the refused one tells nobody. The accepted entry could already
    // be found while its event ran.
    EXPECT_EQ(added.ids, std::vector<std::string>{"a"});
    EXPECT_EQ(added.foundDuring, std::vector<bool>{true});

    // Without a log the same refusal is silent; a lent object survives it.
    dictionary.SetMessageLog(nullptr);
    CDynamicObject lent;
    EXPECT_FALSE(dictionary.AddObject("a", &lent, 0));
    // Still the one message from the first refusal, since the log was taken away before the
    // second.
    EXPECT_EQ(log.GetMessagesCount(), 1);
    // The recorder is declared after the dictionary and so destroyed before it; its command must
    // not stay registered beyond that.
    dictionary.GetEntryAddedEventProvider().RemoveListener(added.command);
}

TEST(CDynamicObjectsDictionary, IdentifiersAreExactCopiesAndNullIsTheEmptyOne)
{
    CDynamicObjectsDictionary dictionary;
    CDynamicObject upper;
    CDynamicObject lower;
    CDynamicObject empty;
    {
        // This string is gone before the lookups below, so they succeed only if the dictionary
        // copied the text.
        std::string temporary = "Gain";
        ASSERT_TRUE(dictionary.AddObject(temporary.c_str(), &upper, 0));
    }
    ASSERT_TRUE(dictionary.AddObject("gain", &lower, 0));
    ASSERT_TRUE(dictionary.AddObject(nullptr, &empty, 0));

    EXPECT_EQ(dictionary.FindObject("Gain"), &upper);
    EXPECT_EQ(dictionary.FindObject("gain"), &lower);
    EXPECT_EQ(dictionary.FindObject(""), &empty);
    // Adding under null stored the entry as the empty identifier, but looking up null finds
    // nothing, even with that entry present.
    EXPECT_EQ(dictionary.FindObject(nullptr), nullptr);
    EXPECT_EQ(dictionary.FindObject("gain "), nullptr);
    // The empty identifier is already taken by the object added under null.
    EXPECT_FALSE(dictionary.AddObject("", &upper, 0));
}

TEST(CDynamicObjectsDictionary, RemovalTellsListenersWhileTheEntryIsStillThere)
{
    CDynamicObjectsDictionary dictionary;
    CEntryRecorder removed(dictionary);
    dictionary.GetEntryRemovedEventProvider().AddListener(removed.command);
    int deletions = 0;
    ASSERT_TRUE(dictionary.AddObject("owned", new CCountedObject(&deletions), 1));

    dictionary.RemoveObject("owned");
    EXPECT_EQ(removed.ids, std::vector<std::string>{"owned"});
    // The event comes before the entry is erased, so a listener can still look the object up.
    EXPECT_EQ(removed.foundDuring, std::vector<bool>{true});
    EXPECT_EQ(deletions, 1);
    EXPECT_EQ(dictionary.FindObject("owned"), nullptr);

    // Absent or null identifiers change nothing and tell nobody.
    dictionary.RemoveObject("owned");
    dictionary.RemoveObject(nullptr);
    EXPECT_EQ(removed.ids.size(), 1u);
    dictionary.GetEntryRemovedEventProvider().RemoveListener(removed.command);
}

TEST(CDynamicObjectsDictionary, DetachHandsTheObjectBackAlive)
{
    CDynamicObjectsDictionary dictionary;
    int deletions = 0;
    auto* object = new CCountedObject(&deletions);
    ASSERT_TRUE(dictionary.AddObject("x", object, 1));

    // Neither of the ownership values used here, so the checks can tell whether DetachObject wrote
    // to it.
    int ownership = -1;
    // Once detached, the object is the caller's to delete, and the unique_ptr takes that over.
    std::unique_ptr<IDynamicObject> detached(dictionary.DetachObject("x", &ownership));
    EXPECT_EQ(detached.get(), object);
    EXPECT_EQ(ownership, 1);
    EXPECT_EQ(deletions, 0);

    ownership = -1;
    EXPECT_EQ(dictionary.DetachObject("x", &ownership), nullptr);
    // A failed detach leaves the caller's variable as it was.
    EXPECT_EQ(ownership, -1);
    detached.reset();
    EXPECT_EQ(deletions, 1);
}

TEST(CDynamicObjectsDictionary, ClearDeletesOnlyOwnedObjectsAndTellsNobody)
{
    CDynamicObjectsDictionary dictionary;
    CEntryRecorder removed(dictionary);
    dictionary.GetEntryRemovedEventProvider().AddListener(removed.command);
    int ownedDeletions = 0;
    int lentDeletions = 0;
    // Lives on the stack, so the dictionary must never delete it; its counter would show it if
    // Clear did.
    CCountedObject lent(&lentDeletions);
    ASSERT_TRUE(dictionary.AddObject("owned", new CCountedObject(&ownedDeletions), 1));
    ASSERT_TRUE(dictionary.AddObject("lent", &lent, 0));

    dictionary.Clear();
    EXPECT_EQ(ownedDeletions, 1);
    EXPECT_EQ(lentDeletions, 0);
    // Unlike RemoveObject, Clear raises no removal event, even for entries it deletes.
    EXPECT_TRUE(removed.ids.empty());
    EXPECT_EQ(dictionary.FindObject("lent"), nullptr);
    dictionary.GetEntryRemovedEventProvider().RemoveListener(removed.command);
}

TEST(CDynamicObjectsDictionary, IteratorsStartAtTheEndAndWalkInStep)
{
    CDynamicObjectsDictionary dictionary;
    {
        std::unique_ptr<Orvak::Containers::IConstValueIterator<const char*>> ids(dictionary.GetIdsIterator());
        EXPECT_TRUE(ids->IsAtEnd());
        // On an empty dictionary the first position is the end, so a walk does no step.
        ids->MoveToFirst();
        EXPECT_TRUE(ids->IsAtEnd());
    }

    // Deliberately out of order, with an upper-case, a dotted and an empty identifier, so that the
    // walk meets each of them.
    const char* names[] = {"b", "a", "c.x", "Z", ""};
    CDynamicObject objects[5];
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(dictionary.AddObject(names[i], &objects[i], 0));

    std::unique_ptr<Orvak::Containers::IIterator<IDynamicObject>> entries(dictionary.GetIterator());
    std::unique_ptr<Orvak::Containers::IConstIterator<IDynamicObject>> constEntries(dictionary.GetConstIterator());
    std::unique_ptr<Orvak::Containers::IConstValueIterator<const char*>> ids(dictionary.GetIdsIterator());
    EXPECT_TRUE(entries->IsAtEnd());
    int visited = 0;
    // The three iterators move together and the object walk decides when to stop. Each step checks
    // that the identifier leads to the same object, and after the loop the other two must be at
    // the end as well.
    for (entries->MoveToFirst(), constEntries->MoveToFirst(), ids->MoveToFirst(); !entries->IsAtEnd();
         entries->MoveToNext(), constEntries->MoveToNext(), ids->MoveToNext(), ++visited)
    {
        ASSERT_FALSE(ids->IsAtEnd());
        EXPECT_EQ(&entries->GetItem(), dictionary.FindObject(ids->GetValue())) << ids->GetValue();
        EXPECT_EQ(&constEntries->GetItem(), &entries->GetItem());
    }
    EXPECT_EQ(visited, 5);
    EXPECT_TRUE(ids->IsAtEnd());
    EXPECT_TRUE(constEntries->IsAtEnd());
}

// The object iterators reach an entry's object through the dictionary's own converters, which give
// the stored object itself, not a copy or the holder.
TEST(CDynamicObjectsDictionary, ObjectIteratorsConvertEntriesThroughTheDictionarysConverters)
{
    using CTable = CDynamicObjectsDictionary::CTable;
    CDynamicObjectsDictionary dictionary;
    CDynamicObject first;
    CDynamicObject second;
    ASSERT_TRUE(dictionary.AddObject("first", &first, 0));
    ASSERT_TRUE(dictionary.AddObject("second", &second, 0));

    std::unique_ptr<Orvak::Containers::IIterator<IDynamicObject>> entries(dictionary.GetIterator());
    std::unique_ptr<Orvak::Containers::IConstIterator<IDynamicObject>> constEntries(dictionary.GetConstIterator());
    using CWalk = Orvak::Containers::TStdIterator<IDynamicObject, CTable, CDynamicObjectsDictionary::CDicoConverter>;
    using CConstWalk =
        Orvak::Containers::TStdConstIterator<IDynamicObject, CTable, CDynamicObjectsDictionary::CDicoConstConverter>;
    // The converter is part of the iterator's type, so a cast to the exact type proves which one
    // is in use; comparing the items alone would not.
    EXPECT_NE(dynamic_cast<CWalk*>(entries.get()), nullptr);
    EXPECT_NE(dynamic_cast<CConstWalk*>(constEntries.get()), nullptr);

    // Both walks give each stored object itself, in the identifiers' order, then end.
    entries->MoveToFirst();
    constEntries->MoveToFirst();
    // "first" sorts before "second", so the order of adding and the order of the identifiers agree
    // here.
    for (const IDynamicObject* stored : {&first, &second})
    {
        ASSERT_FALSE(entries->IsAtEnd());
        ASSERT_FALSE(constEntries->IsAtEnd());
        EXPECT_EQ(&entries->GetItem(), stored);
        EXPECT_EQ(&constEntries->GetItem(), stored);
        entries->MoveToNext();
        constEntries->MoveToNext();
    }
    EXPECT_TRUE(entries->IsAtEnd());
    EXPECT_TRUE(constEntries->IsAtEnd());
}
