/*
 * Checks how a foreign native view gets a widget: asking for its widget swaps the view's class for
 * a subclass that routes messages through an adapter, and detaching or deallocating the view ends
 * that arrangement. The foreign class writes to a shared log, so a test can tell that the view's
 * own methods still run, and run once. The iterator test builds on the same adoption, because
 * walking the subviews yields a widget for each child, whether it was attached beforehand or is
 * adopted on the way.
 */
#include "NativeTestSupport.h"
#include "TestWidgets.h"

#include "Orvak/GUI/Mac/CWidgetAdapter.h"
#include "Orvak/GUI/Mac/CWidgetIterator.h"
#include "Orvak/GUI/Mac/OSXViewHelpers.h"
#include "Platform/AppKit/Constants.h"
#include "Platform/Runtime/MessageSend.h"
#include "Support/RuntimeClasses.h"

#include <memory>
#include <string>
#include <vector>

using namespace Orvak::GUI;
namespace Runtime = Platform::Runtime;

namespace
{
// The methods of the foreign class are plain functions without a test object to write to, so they
// share this static log. It outlives each test, which is why SetUp empties it.
std::vector<std::string>& OwnClassLog()
{
    static std::vector<std::string> log;
    return log;
}

// A foreign view class whose own methods note that they ran.
NativeClass* ForeignViewClass()
{
    // Built on the first call and kept, so that the tests can compare an object's class with this
    // pointer.
    static NativeClass* const cls = [] {
        NativeClass* foreign = OrvakTest::BuildClass("ForeignView", Runtime::LookupClass("NSView"));
        // The plus sign turns the captureless lambda into a plain function pointer. The type
        // string says that it returns nothing and takes the object, the selector and one object
        // argument.
        Runtime::AddMethod(
            foreign, NativeSelector::Register("mouseDown:"),
            +[](NativeObject*, NativeSelector, NativeObject*) { OwnClassLog().push_back("own mouseDown:"); }, "v@:@");
        Runtime::AddMethod(
            foreign, NativeSelector::Register("dealloc"),
            +[](NativeObject* self, NativeSelector cmd) {
                OwnClassLog().push_back("own dealloc");
                // The superclass is named outright instead of being taken from the object. An
                // adopted view's class is a subclass of this one, so the superclass of the
                // object's class would be this class again and dealloc would call itself.
                Runtime::SendSuper<void>(self, Runtime::LookupClass("NSView"), cmd);
            },
            "v@:");
        return foreign;
    }();
    return cls;
}

// The caller receives a new view: the dealloc test releases it directly, the others pass it on to
// a superview.
NativeObject* MakeForeignView(NSRect frame)
{
    return Runtime::Send<NativeObject*>(Runtime::CreateInstance(ForeignViewClass()),
                                        NativeSelector::Register("initWithFrame:"), frame);
}

// Notes that the widget it listens to is being deleted; never leaves the (dead) event.
struct SDeletionNote : Orvak::Core::ICommand
{
    void Execute() override { ++deletions; }
    int deletions = 0;
};

class WidgetAdapterTest : public OrvakTest::CNativeTest
{
protected:
    void SetUp() override
    {
        CNativeTest::SetUp();
        OwnClassLog().clear();
        m_window = Keep(OrvakTest::MakeNativeWindow(NSMakeRect(0, 0, 200, 200), 0));
        m_content = OrvakTest::ContentViewOf(m_window);
    }

    NativeObject* m_window = nullptr;
    NativeObject* m_content = nullptr;
};
} // namespace

TEST_F(WidgetAdapterTest, AForeignViewIsAdoptedOnceAndGivenBackOnDetach)
{
    NativeObject* view = OrvakTest::AddNativeSubview(m_content, MakeForeignView(NSMakeRect(0, 0, 40, 40)));
    IWidget* widget = GetOrAdaptWidget(view);
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(GetOrAdaptWidget(view), widget);
    EXPECT_EQ(widget->GetNativeView(), view);
    EXPECT_EQ(GetViewOwner(view), dynamic_cast<CWidgetRoot*>(widget));
    const std::string adoptedClass = GetNativeClassName(Runtime::GetObjectClass(view));
    EXPECT_NE(adoptedClass.find("_GUIWidgetAdapter_"), std::string::npos) << adoptedClass;
    // The view's original class stays on as the direct superclass of the adopted one, which is how
    // unhandled behaviour is still inherited.
    EXPECT_EQ(Runtime::GetSuperclass(Runtime::GetObjectClass(view)), ForeignViewClass());

    // The adopted view's messages go through the widget, then to its own class.
    NativeObject* down = Keep(OrvakTest::MakeMouseEvent(Platform::AppKit::NSLeftMouseDown, NSMakePoint(5, 5)));
    Runtime::Send<void>(view, NativeSelector::Register("mouseDown:"), down);
    EXPECT_EQ(OwnClassLog(), (std::vector<std::string>{"own mouseDown:"}));

    auto* adapter = dynamic_cast<CWidgetAdapter*>(widget);
    ASSERT_NE(adapter, nullptr);
    // Detaching puts the original class back and clears the owner, so the next request has to
    // adopt the view afresh.
    adapter->Detach();
    EXPECT_EQ(Runtime::GetObjectClass(view), ForeignViewClass());
    EXPECT_EQ(GetViewOwner(view), nullptr);
    IWidget* again = GetOrAdaptWidget(view);
    EXPECT_NE(again, widget);
    EXPECT_EQ(again->GetNativeView(), view);

    EXPECT_EQ(GetOrAdaptWidget(nullptr), nullptr);
    EXPECT_EQ(GetOrAdaptWidget(m_window), nullptr) << "a window is not a view";
}

TEST_F(WidgetAdapterTest, AnAdoptedViewsDeallocRunsOnceAndEndsItsAdapter)
{
    NativeObject* view = MakeForeignView(NSMakeRect(0, 0, 40, 40));
    auto* adapter = dynamic_cast<CWidgetAdapter*>(GetOrAdaptWidget(view));
    ASSERT_NE(adapter, nullptr);
    SDeletionNote deleted;
    adapter->GetDeletedEventProvider().AddListener(deleted);
    int destroyed = 0;
    struct SCount : Orvak::Core::ICommand
    {
        int* count;
        void Execute() override { ++*count; }
    } destroyedNote;
    destroyedNote.count = &destroyed;
    adapter->GetDestroyedEventProvider().AddListener(destroyedNote);

    // The view has no superview, so this drops its last reference. Dealloc runs before the call
    // returns, and the counters can be read straight away.
    Runtime::Release(view);
    EXPECT_EQ(OwnClassLog(), (std::vector<std::string>{"own dealloc"}));
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(deleted.deletions, 1);
}

TEST_F(WidgetAdapterTest, TheIteratorWalksTheSubviewsBothWays)
{
    OrvakTest::CTestWidget parent;
    parent.Attach(m_content);
    OrvakTest::CTestWidget own;
    NativeObject* first = OrvakTest::AddNativeSubview(m_content, MakeForeignView(NSMakeRect(0, 0, 10, 10)));
    NativeObject* second = OrvakTest::AddNativeSubview(m_content, OrvakTest::MakeNativeView(NSMakeRect(0, 0, 10, 10)));
    own.Attach(second);
    NativeObject* third = OrvakTest::AddNativeSubview(m_content, OrvakTest::MakeNativeView(NSMakeRect(0, 0, 10, 10)));

    std::unique_ptr<Orvak::Containers::IIterator<IWidget>> children(parent.GetChildrenIterator());
    auto* walk = dynamic_cast<CWidgetIterator*>(children.get());
    ASSERT_NE(walk, nullptr);
    EXPECT_TRUE(walk->IsAtEnd()) << "a new iterator stands at the end";

    std::vector<NativeObject*> forward;
    // Children come in the order they were added. Only the second has a widget of its own by now,
    // so the first and third get theirs through the walk.
    for (walk->MoveToFirst(); !walk->IsAtEnd(); walk->MoveToNext())
        forward.push_back(walk->GetItem().GetNativeView());
    EXPECT_EQ(forward, (std::vector<NativeObject*>{first, second, third}));

    std::vector<NativeObject*> backward;
    for (walk->MoveToLast(); !walk->IsAtEnd(); walk->MoveToPrevious())
        backward.push_back(walk->GetItem().GetNativeView());
    EXPECT_EQ(backward, (std::vector<NativeObject*>{third, second, first}));

    walk->MoveToFirst();
    walk->MoveToNext();
    EXPECT_EQ(&walk->GetItem(), static_cast<IWidget*>(&own)) << "a framework widget is found, not adopted";
    walk->MoveToEnd();
    EXPECT_TRUE(walk->IsAtEnd());
    CNativeViewMap::GetInstance().Remove(m_content);

    OrvakTest::CTestWidget viewless;
    // With no native view there are no subviews to stand on, so moving to either end leaves the
    // iterator at the end.
    CWidgetIterator none(viewless);
    none.MoveToFirst();
    EXPECT_TRUE(none.IsAtEnd());
    none.MoveToLast();
    EXPECT_TRUE(none.IsAtEnd());
}
