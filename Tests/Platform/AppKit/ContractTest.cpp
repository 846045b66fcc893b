/*
 * Checks the loaded class tree against its own tables, then what counts as misuse and which load
 * and start calls may be repeated. The message table gives the type encoding the runtime must
 * report for a method, and the class table names the classes that must be registered. Each test
 * calls ApplicationLoad() first, so none leans on another having run.
 */
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Classes.h"
#include "Platform/AppKit/ClassMethods.h"
#include "Platform/Runtime/MessageSend.h"
#include "Platform/Runtime/Runtime.h"
#include "Support/RuntimeClasses.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

using namespace Platform::AppKit;
using namespace Platform::Runtime;
using OrvakTest::CMisuseRecorder;

TEST(Contract, EveryRowAnswersItsEncoding)
{
    ASSERT_TRUE(ApplicationLoad());
    std::size_t count = 0;
    const SMessageRow* rows = MessageTable(count);
    // An empty table would let the loop below pass without checking a thing.
    ASSERT_GT(count, 0u);
    for (std::size_t i = 0; i < count; ++i)
    {
        const SMessageRow& row = rows[i];
        Class* cls = LookupClass(row.className);
        ASSERT_NE(cls, nullptr) << row.className;
        EXPECT_EQ(GetMethodTypes(cls, Selector::Register(row.selector)), row.types)
            << row.className << " " << row.selector;
    }
}

TEST(Contract, TheClassTreeHoldsItsChains)
{
    ASSERT_TRUE(ApplicationLoad());
    struct SChain
    {
        const char* leaf;
        const char* chain;
    };
    const SChain chains[] = {
        {"NSPopUpButton", "NSPopUpButton NSButton NSControl NSView NSResponder NSObject"},
        {"NSTextView", "NSTextView NSText NSView NSResponder NSObject"},
        {"_WindowFrameView", "_WindowFrameView NSView NSResponder NSObject"},
        {"NSOpenPanel", "NSOpenPanel NSSavePanel NSPanel NSWindow NSResponder NSObject"},
        {"NSApplication", "NSApplication NSResponder NSObject"},
        {"NSPopUpButtonCell", "NSPopUpButtonCell NSMenuItemCell NSButtonCell NSActionCell NSCell NSObject"},
        {"NSTextFieldCell", "NSTextFieldCell NSActionCell NSCell NSObject"},
        {"NSOpenGLContext", "NSOpenGLContext NSObject"},
    };
    for (const SChain& c : chains)
    {
        std::string chain;
        // Walks from the leaf up to the root, whose superclass is null, and puts a space before
        // each name but the first.
        for (Class* cls = AppKitClass(c.leaf); cls != nullptr; cls = GetSuperclass(cls))
            chain += std::string(chain.empty() ? "" : " ") + GetClassName(cls);
        EXPECT_EQ(chain, c.chain);
    }
    // Every class of the tree exists.
    std::size_t count = 0;
    const SClassRow* classes = ClassTable(count);
    for (std::size_t i = 0; i < count; ++i)
        EXPECT_NE(LookupClass(classes[i].name), nullptr) << classes[i].name;
    EXPECT_EQ(AppKitClass("NSString"), nullptr) << "not a class of this tree";
}

TEST(Contract, AnUnlistedSelectorAndAnotherThreadAreMisuse)
{
    ASSERT_TRUE(ApplicationLoad());
    // Counts add up over the whole test: one after the unlisted selector, two after the call from
    // another thread.
    const CMisuseRecorder misuse;
    Object* color = NSColorClass::textColor();
    EXPECT_EQ(Send<Object*>(color, Selector::Register("colorWithAlphaComponent:"), 0.5f), nullptr);
    EXPECT_EQ(misuse.Messages().size(), 1u);
    // Views lack what only controls have.
    Object* view = CreateInstance(LookupClass("NSView"));
    // Asking is not misuse: in a debug build the count below goes from 1 to 2 with the thread's
    // call alone.
    EXPECT_FALSE(RespondsToSelector(view, Selector::Register("setEnabled:")));
    Release(view);

#ifndef NDEBUG
    // Starts at a value the answer cannot be, so the 0 checked below must have been written by the
    // thread.
    float red = -1.0f;
    std::thread([&] { red = Send<float>(color, Selector::Register("redComponent")); }).join();
    EXPECT_EQ(misuse.Messages().size(), 2u);
    EXPECT_EQ(red, 0.0f) << "reported, then answered as on the main thread";
#endif
}

TEST(Contract, LoadingIsIdempotentAndGivesOneApplication)
{
    EXPECT_TRUE(ApplicationLoad());
    Object* app = SharedApplication();
    EXPECT_TRUE(ApplicationLoad());
    EXPECT_EQ(SharedApplication(), app);
    EXPECT_TRUE(IsKindOfClass(app, LookupClass("NSResponder")));
    EXPECT_TRUE(Start(EBackendKind::Auto));
    // Passes only if Auto settled on the headless back end, which is why Gtk is then refused.
    EXPECT_TRUE(Start(EBackendKind::Headless));
    EXPECT_FALSE(Start(EBackendKind::Gtk)) << "another back end than the running one";
}
