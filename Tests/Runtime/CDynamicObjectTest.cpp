/*
 * Exercises a CDynamicObject as a table from exact names to members, each filed inside a
 * TOwnership holder whose flag says whether the member is owned (1) or lent (0). Add wraps and
 * files a member, and Get looks it up and casts it back. Ownership is checked through
 * CTestClonable's live count, which is shared by all such objects, so tests compare it with a
 * baseline taken beforehand rather than with fixed numbers.
 */
#include "Orvak/Runtime/CDynamicObject.h"
#include "Orvak/Runtime/MemberNames.h"

#include "Support/TestClonable.h"
#include "Orvak/Core/TOwnership.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

using namespace Orvak::Runtime;
using Orvak::Core::TOwnership;
using OrvakTest::CTestClonable;

namespace
{
// Files a member holding the object with the given ownership flag.
bool Add(CDynamicObject& object, const char* name, CTestClonable* member, int ownership)
{
    // The holder is handed over whatever the answer: on a refusal the caller has no pointer left
    // to delete it with. With flag 0 the member itself must outlive the object.
    return object.AddMember(new TOwnership<CTestClonable>(member, ownership), name);
}

CTestClonable* Get(CDynamicObject& object, const char* name)
{
    // The cast is unchecked and is right only because Add files nothing but CTestClonable objects.
    // A null result stays null.
    return static_cast<CTestClonable*>(object.GetMember(name));
}
} // namespace

TEST(CDynamicObject, EmptyObjectHasNoMemberUnderAnyName)
{
    CDynamicObject object;
    const CDynamicObject& readOnly = object;
    // The cast gives the null entry the type const char*; a bare nullptr would keep the list from
    // having one element type.
    for (const char* name : {"", static_cast<const char*>(nullptr), MemberNames::kRefreshTime, "x"})
    {
        EXPECT_EQ(object.GetMember(name), nullptr) << (name != nullptr ? name : "(null)");
        EXPECT_EQ(readOnly.GetMember(name), nullptr) << (name != nullptr ? name : "(null)");
    }
}

TEST(CDynamicObject, BothLookupsGiveTheHolderPointerAndNullMeansTheEmptyName)
{
    // Lent members are declared before the object, so they are destroyed after it.
    CTestClonable first(1);
    CTestClonable unnamed(2);
    CDynamicObject object;
    ASSERT_TRUE(Add(object, MemberNames::kConstParameter, &first, 0));
    ASSERT_TRUE(Add(object, "", &unnamed, 0));

    const CDynamicObject& readOnly = object;
    EXPECT_EQ(Get(object, MemberNames::kConstParameter), &first);
    EXPECT_EQ(readOnly.GetMember(MemberNames::kConstParameter), &first);
    // A null name finds the member filed under "" above; in an empty object it finds nothing only
    // because nothing was filed there.
    EXPECT_EQ(Get(object, nullptr), &unnamed);
    EXPECT_EQ(readOnly.GetMember(nullptr), &unnamed);
}

// A refused member must not leak, nor take an object it was only lent; the first member stays.
TEST(CDynamicObject, DuplicateMemberIsRefusedAndItsHolderDestroyed)
{
    for (const int ownership : {1, 0})
    {
        SCOPED_TRACE(ownership);
        CTestClonable lent(9);
        CDynamicObject object;
        auto* first = new CTestClonable(1);
        ASSERT_TRUE(Add(object, MemberNames::kCurve, first, 1));
        const int liveBefore = CTestClonable::LiveCount();

        // With flag 1 this makes a third object besides lent and first; with flag 0 it reuses
        // lent, so the count does not move.
        CTestClonable* second = ownership == 1 ? new CTestClonable(2) : &lent;
        const int liveWithSecond = CTestClonable::LiveCount();
        EXPECT_FALSE(Add(object, MemberNames::kCurve, second, ownership));

        // Counting from the test's start, the owning case goes from 2 to 3 and must return to 2; a
        // leaked holder would leave 3. The lending case stays at 2, and deleting the lent object
        // would show 1.
        EXPECT_EQ(CTestClonable::LiveCount(), ownership == 1 ? liveBefore : liveWithSecond)
            << "an owning refused holder takes its object with it; a lending one leaves it alone";
        EXPECT_EQ(Get(object, MemberNames::kCurve), first);
    }
}

TEST(CDynamicObject, NullHolderIsRefusedAndTheNameStaysFree)
{
    CTestClonable member(1);
    CDynamicObject object;
    EXPECT_FALSE(object.AddMember(nullptr, MemberNames::kConstAction));
    EXPECT_EQ(object.GetMember(MemberNames::kConstAction), nullptr);
    // Had the refused call left an entry behind, this would fail as a duplicate.
    EXPECT_TRUE(Add(object, MemberNames::kConstAction, &member, 0));
    EXPECT_EQ(Get(object, MemberNames::kConstAction), &member);
}

TEST(CDynamicObject, DestroyingTheObjectDeletesOnlyOwnedMembers)
{
    CTestClonable lent(1);
    // Taken after lent exists, so the rise of 2 below comes from the two owned members alone.
    // Ending one below this baseline would mean lent had been deleted too.
    const int liveBefore = CTestClonable::LiveCount();
    {
        CDynamicObject object;
        ASSERT_TRUE(Add(object, MemberNames::kRefreshTime, &lent, 0));
        ASSERT_TRUE(Add(object, MemberNames::kValueChangedEventProvider, new CTestClonable(2), 1));
        ASSERT_TRUE(Add(object, MemberNames::kConstParamInfo, new CTestClonable(3), 1));
        EXPECT_EQ(CTestClonable::LiveCount(), liveBefore + 2);
    }
    EXPECT_EQ(CTestClonable::LiveCount(), liveBefore);
    EXPECT_EQ(lent.GetId(), 1);
}

// Names are exact texts: a GUID written in other letter case names no member.
TEST(CDynamicObject, NameDifferingInCaseIsNotFound)
{
    CTestClonable member(1);
    CDynamicObject object;
    ASSERT_TRUE(Add(object, MemberNames::kConstCurve, &member, 0));

    std::string upper = MemberNames::kConstCurve;
    std::string lower = MemberNames::kConstCurve;
    // The conversion to unsigned char matters because toupper and tolower are undefined for
    // negative values other than EOF.
    for (char& c : upper)
        c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    for (char& c : lower)
        c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    // Guards the test itself: the name needs letters of both cases, or one variant would equal the
    // original and rightly be found.
    ASSERT_NE(upper, MemberNames::kConstCurve);
    ASSERT_NE(lower, MemberNames::kConstCurve);
    EXPECT_EQ(object.GetMember(upper.c_str()), nullptr);
    EXPECT_EQ(object.GetMember(lower.c_str()), nullptr);
    EXPECT_EQ(Get(object, MemberNames::kConstCurve), &member);
}

// More members than the first buckets hold: the table grows and every member is still found.
TEST(CDynamicObject, EveryMemberIsFoundAfterTheTableGrows)
{
    std::vector<CTestClonable> members;
    // The object keeps pointers to these elements, so the vector must not reallocate; the reserve
    // has to cover the loop's 400 members.
    members.reserve(400);
    std::vector<std::string> names;
    CDynamicObject object;
    for (int index = 0; index < 400; ++index)
    {
        members.emplace_back(index);
        names.push_back("{member-" + std::to_string(index) + "}");
        // Unlike members, names may reallocate and move its strings, so the lookups below also
        // show that the table does not depend on the name pointer passed here.
        ASSERT_TRUE(Add(object, names.back().c_str(), &members.back(), 0));
    }
    for (int index = 0; index < 400; ++index)
        EXPECT_EQ(Get(object, names[index].c_str()), &members[index]) << names[index];
}

TEST(CDynamicObject, TypeInfoIsOneSharedDescriptionOfTheClass)
{
    const CDynamicObject first;
    const CDynamicObject second;
    const IRTTypeInfo& info = first.GetTypeInfo();
    // Addresses are compared, not contents, so a description built per call or per object would
    // fail.
    EXPECT_EQ(&info, &first.GetTypeInfo());
    EXPECT_EQ(&info, &second.GetTypeInfo());
    EXPECT_STREQ(info.GetClassName(), "CDynamicObject");
    EXPECT_STREQ(info.GetGUID(), "{333790A5-1B99-4191-9302-B44A3503D4E4}");
}
