/*
 * Runs save and open panels without a user interface. A responder set on the Driver plays the user
 * and returns a path or nothing, while the Driver records a request for each run. The tests
 * compare both ends: what the panel passed into the request, and the answer and filename handed
 * back to the caller.
 */
#include "AppKitTestSupport.h"

#include "Platform/AppKit/Driver.h"
#include "Platform/Foundation/Array.h"
#include "Platform/Foundation/String.h"
#include "Platform/Runtime/Autorelease.h"
#include "Platform/Runtime/MessageSend.h"

#include <gtest/gtest.h>

using namespace AppKitTest;
using namespace Platform::AppKit;
using namespace Platform::Runtime;
namespace Foundation = Platform::Foundation;

namespace
{
Selector P(const char* name)
{
    return Selector::Register(name);
}

// The result is a constant string, which the tests pass on without releasing.
Object* Text(const char* text)
{
    return Foundation::ConstantString(text);
}

// The caller owns the panel and releases it.
Object* MakePanel(const char* cls)
{
    return Send<Object*>(CreateInstance(LookupClass(cls)), P("init"));
}

using Panels = CAppKitTest;
} // namespace

TEST_F(Panels, ASavePanelAsksTheResponderAndHandsBackItsNameUnchanged)
{
    const CAutoreleaseScope pool;
    Driver::SetPanelResponder([](const SPanelRequest& request) -> std::optional<std::string> {
        // Building the name from the request's folder shows that the folder got through. The name
        // does not end in the allowed type "preset", and it must come back without that being
        // added.
        return request.folder + "/My.Settings";
    });
    Object* panel = MakePanel("NSSavePanel");
    Send<void>(panel, P("setTitle:"), Text("Save settings"));
    Object* types = Foundation::MakeMutableArray();
    Foundation::ArrayAdd(types, Text("preset"));
    Send<void>(panel, P("setAllowedFileTypes:"), types);
    // Released before the panel runs, so the request can list "preset" only if the panel holds on
    // to the types itself.
    Release(types);
    Send<void>(panel, P("setTreatsFilePackagesAsDirectories:"), static_cast<signed char>(1));
    EXPECT_EQ(Send<int>(panel, P("runModalForDirectory:file:"), Text("/home/u"), Text("Untitled")), 1);
    EXPECT_TRUE(Foundation::StringEquals(Send<Object*>(panel, P("filename")), "/home/u/My.Settings"));
    ASSERT_EQ(Driver::Panels().size(), 1u);
    // Refers into the Driver's own list, so it is read before the next run adds to that list.
    const SPanelRequest& request = Driver::Panels().front();
    EXPECT_TRUE(request.save);
    EXPECT_EQ(request.title, "Save settings");
    EXPECT_EQ(request.folder, "/home/u");
    EXPECT_EQ(request.file, "Untitled");
    EXPECT_EQ(request.types, std::vector<std::string>{"preset"});

    // An empty optional stands for Cancel: the run returns 0 and the filename from the earlier run
    // is gone.
    Driver::SetPanelResponder([](const SPanelRequest&) { return std::optional<std::string>(); });
    EXPECT_EQ(Send<int>(panel, P("runModalForDirectory:file:"), Text("/home/u"), Text("x")), 0) << "Cancel";
    EXPECT_EQ(Send<Object*>(panel, P("filename")), nullptr);
    Release(panel);
}

TEST_F(Panels, AnOpenPanelWithNobodyToAnswerIsCancelledAndRecorded)
{
    Object* panel = MakePanel("NSOpenPanel");
    // With no responder set, the run returns 0 instead of waiting, and the request is still
    // recorded.
    EXPECT_EQ(Send<int>(panel, P("runModalForDirectory:file:types:"), static_cast<Object*>(nullptr),
                        static_cast<Object*>(nullptr), static_cast<Object*>(nullptr)),
              0);
    ASSERT_EQ(Driver::Panels().size(), 1u);
    EXPECT_FALSE(Driver::Panels().front().save);
    EXPECT_TRUE(Driver::Panels().front().types.empty()) << "nil types: every type";
    Release(panel);
}

// A panel run over a window belongs to it: the request names the window, which the back ends keep
// the panel above; a panel of the application names none.
TEST_F(Panels, APanelRunOverAWindowNamesThatWindow)
{
    const CAutoreleaseScope pool;
    Object* window = MakeWindow("editor", NSMakeRect(0, 0, 100, 80), 0);
    const int number = Send<int>(window, P("windowNumber"));
    // 0 marks a request without a window, so the real number must differ from it for the
    // comparison to mean anything.
    ASSERT_NE(number, 0);
    auto* none = static_cast<Object*>(nullptr);
    Object* save = MakePanel("NSSavePanel");
    Object* open = MakePanel("NSOpenPanel");
    EXPECT_EQ(Send<int>(save, P("runModalForDirectory:file:relativeToWindow:"), none, none, window), 0);
    EXPECT_EQ(Send<int>(open, P("runModalForDirectory:file:types:relativeToWindow:"), none, none, none, window), 0);
    // A null window counts as none, so this request carries 0 like the run without a window
    // argument.
    EXPECT_EQ(Send<int>(open, P("runModalForDirectory:file:types:relativeToWindow:"), none, none, none, none), 0);
    EXPECT_EQ(Send<int>(save, P("runModalForDirectory:file:"), none, none), 0);
    // Must be an ASSERT, as the loop below indexes four entries.
    ASSERT_EQ(Driver::Panels().size(), 4u);
    // Listed in the order of the runs above, as whether it is a save panel and the owner's window
    // number.
    const std::vector<std::pair<bool, int>> expected{{true, number}, {false, number}, {false, 0}, {true, 0}};
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(Driver::Panels()[i].save, expected[i].first) << i;
        EXPECT_EQ(Driver::Panels()[i].ownerWindow, expected[i].second) << i;
    }
    Release(save);
    Release(open);
    Send<void>(window, P("close"));
}
