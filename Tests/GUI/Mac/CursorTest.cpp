/*
 * Checks that copies of a cursor object share one native cursor by reference count, and that
 * system cursors are found by kind. The first two tests keep a reference of their own on a
 * countable native cursor, so that it can still be inspected when the cursor objects are gone; an
 * expected count therefore reads as the test's one plus what the cursor objects hold. The last
 * test compares native pointers instead of counts.
 */
#include "NativeTestSupport.h"

#include "Orvak/GUI/Mac/CCursor.h"
#include "Orvak/GUI/Mac/OSXCursors.h"
#include "Platform/AppKit/ClassMethods.h"
#include "Platform/Runtime/Runtime.h"
#include "Support/RuntimeClasses.h"

#include <memory>

using namespace Orvak::GUI;
namespace Runtime = Platform::Runtime;

namespace
{
using CursorTest = OrvakTest::CNativeTest;

// A native cursor whose references can be counted (the shared system cursors are immortal).
NativeObject* MakeCountedCursor()
{
    // The static builds the class on the first call and reuses it afterwards. The instance comes
    // back with one reference, which the caller has to release.
    static NativeClass* const cls = OrvakTest::BuildClass("CountedCursor", Runtime::LookupClass("NSCursor"));
    return Runtime::CreateInstance(cls);
}
} // namespace

TEST_F(CursorTest, ClonesShareTheNativeCursorUntilTheLastGoes)
{
    NativeObject* native = MakeCountedCursor();  // our own reference, to look at it
    // A different one of the three survives in each round, so the final release can't depend on
    // the original, or on one particular clone, going last.
    for (int survivor = 0; survivor < 3; ++survivor)
    {
        SCOPED_TRACE(survivor);
        Runtime::Retain(native);  // the reference the cursor takes over
        std::unique_ptr<ICursor> cursors[3];
        cursors[0] = std::make_unique<CCursor>(native);
        cursors[1].reset(cursors[0]->Clone());
        cursors[2].reset(static_cast<const ICursor&>(*cursors[1]).Clone());
        // Ours plus one shared by the three cursors: cloning adds no native reference, so this is
        // 2 and not 4.
        EXPECT_EQ(Runtime::RetainCount(native), 2);
        for (int i = 0; i < 3; ++i)
        {
            if (i != survivor)
                cursors[i].reset();
        }
        EXPECT_EQ(cursors[survivor]->GetNativeCursor(), native);
        EXPECT_EQ(Runtime::RetainCount(native), 2);
        cursors[survivor].reset();
        EXPECT_EQ(Runtime::RetainCount(native), 1) << "released once, by the last";
    }
    Runtime::Release(native);
}

TEST_F(CursorTest, ANewNativeCursorLeavesTheClonesOnTheOldOne)
{
    // Creation gives the test one reference and Retain a second, which the cursor takes over.
    NativeObject* first = Runtime::Retain(MakeCountedCursor());
    NativeObject* second = Runtime::Retain(MakeCountedCursor());
    CCursor cursor(first);
    std::unique_ptr<ICursor> clone(cursor.Clone());
    cursor.SetNativeCursor(second);
    EXPECT_EQ(cursor.GetNativeCursor(), second);
    EXPECT_EQ(clone->GetNativeCursor(), first);
    // Ours plus the clone's. Had SetNativeCursor changed the state shared with the clone, first
    // would be down to 1 here.
    EXPECT_EQ(Runtime::RetainCount(first), 2);
    clone.reset();
    EXPECT_EQ(Runtime::RetainCount(first), 1);
    Runtime::Release(first);

    CCursor empty(static_cast<NativeObject*>(nullptr));
    std::unique_ptr<ICursor> emptyClone(empty.Clone());
    EXPECT_EQ(emptyClone->GetNativeCursor(), nullptr);
    EXPECT_EQ(static_cast<const ICursor&>(cursor).GetNativeCursor(), second);
    // Null makes the cursor give up its native cursor while the cursor object itself lives on,
    // leaving the test's reference.
    cursor.SetNativeCursor(nullptr);
    EXPECT_EQ(Runtime::RetainCount(second), 1);
    Runtime::Release(second);
}

TEST_F(CursorTest, SystemCursorsByKindAndNoneFromFiles)
{
    using namespace Platform::AppKit::NSCursorClass;
    struct SCase
    {
        int kind;
        NativeObject* native;
    };
    // The kinds 99 and -1 have no cursor of their own here and come back as the arrow, as kind 3
    // does.
    const SCase cases[] = {{3, arrowCursor()}, {99, arrowCursor()}, {-1, arrowCursor()}, {1, pointingHandCursor()},
                           {12, IBeamCursor()}, {13, openHandCursor()}};
    for (const SCase& c : cases)
    {
        std::unique_ptr<ICursor> cursor(CreateSystemCursor(c.kind));
        ASSERT_NE(cursor, nullptr) << c.kind;
        EXPECT_EQ(cursor->GetNativeCursor(), c.native) << c.kind;
    }
    EXPECT_EQ(CreateCursorFromFile("/usr/share/icons/default/cursor.png"), nullptr);
    EXPECT_EQ(CreateCursorFromFile(nullptr), nullptr);
}
