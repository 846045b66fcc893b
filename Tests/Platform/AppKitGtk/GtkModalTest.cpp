#include "GtkTestSupport.h"

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/ClassMethods.h"
#include "Platform/AppKit/Constants.h"
#include "Platform/AppKit/Driver.h"
#include "Platform/Foundation/PerformSelector.h"
#include "Platform/Foundation/PosixRunLoop.h"
#include "Platform/Foundation/String.h"
#include "Platform/Foundation/Thread.h"
#include "Platform/Runtime/Autorelease.h"
#include "Platform/Runtime/MessageSend.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace GtkTest;
using namespace Platform::AppKit;
using namespace Platform::Runtime;
namespace Foundation = Platform::Foundation;
using AppKitTest::Log;

namespace
{
void Chose(Object*, Selector, Object* sender)
{
    Log().push_back(std::string("chose ") + Foundation::StringUTF8(Send<Object*>(sender, S("title"))));
}

// Sent from a worker while a dialog runs: notes the thread it runs on, then answers the dialog.
void AnswerFromWorker(Object*, Selector)
{
    Log().push_back(Foundation::CThread::Main()->IsCurrent() ? "answered on the main thread"
                                                              : "answered on another thread");
    if (GtkWidget* dialog = FindShownDialog())
        gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
}

Class* TargetClass()
{
    static Class* const cls = [] {
        Class* c = AllocateClass("GtkTest_Target", RootClass());
        AddMethod(c, S("chose:"), &Chose, "v@:@");
        AddMethod(c, S("answerFromWorker"), &AnswerFromWorker, "v@:");
        RegisterClass(c);
        return c;
    }();
    return cls;
}

class GtkModal : public CGtkTest
{
protected:
    void SetUp() override
    {
        CGtkTest::SetUp();
        m_target = CreateInstance(TargetClass());
        // Menus open where the user was, and dialogs stay above a window: one is there.
        m_window = AppKitTest::MakeWindow("main", NSMakeRect(100, 300, 300, 200), NSTitledWindowMask);
        Send<void>(m_window, S("makeKeyAndOrderFront:"), static_cast<Object*>(nullptr));
        ASSERT_TRUE(PumpUntil([this] { return gtk_widget_get_mapped(AreaOf(m_window)) != FALSE; }));
        PutButton(m_window, GDK_BUTTON_PRESS, 40, 30);
        PutButton(m_window, GDK_BUTTON_RELEASE, 40, 30);
        Pump();
        Log().clear();
    }

    void TearDown() override
    {
        Release(m_target);
        CGtkTest::TearDown();
        Release(m_window);
    }

    Object* m_target = nullptr;
    Object* m_window = nullptr;
};

Object* RunAlert(const char* message)
{
    Object* alert = Send<Object*>(CreateInstance(LookupClass("NSAlert")), S("init"));
    Send<void>(alert, S("setMessageText:"), Foundation::ConstantString(message));
    Send<void>(alert, S("setInformativeText:"), Foundation::ConstantString("More about it."));
    return alert;
}
} // namespace

TEST_F(GtkModal, AMenuItemActivatedDuringTrackingSendsItsActionBeforeTheClickReturnsWhileTimersTick)
{
    Object* menu = Send<Object*>(CreateInstance(LookupClass("NSMenu")), S("init"));
    for (const char* title : {"zero", "one", "two"})
    {
        Object* item = Send<Object*>(menu, S("addItemWithTitle:action:keyEquivalent:"),
                                     Foundation::ConstantString(title), S("chose:"), Foundation::ConstantString(""));
        Send<void>(item, S("setTarget:"), m_target);
    }
    Object* cell = Send<Object*>(CreateInstance(LookupClass("NSPopUpButtonCell")), S("initTextCell:pullsDown:"),
                                 Foundation::ConstantString(""), static_cast<signed char>(0));
    Send<void>(cell, S("setMenu:"), menu);

    Foundation::IRunLoop& loop = Foundation::CThread::Main()->RunLoop();
    int ticks = 0;
    const Foundation::TimerId timer = loop.AddTimer(10000000ull, [&ticks] { ++ticks; });
    // The menu's item is chosen once the 10 ms timer has ticked a few times in the menu's loop.
    AnswerWhenShown([&ticks] {
        GtkWidget* shown = FindShownMenu();
        if (shown == nullptr || ticks < 3)
            return false;
        GList* items = gtk_container_get_children(GTK_CONTAINER(shown));
        GtkWidget* second = static_cast<GtkWidget*>(g_list_nth_data(items, 1));
        g_list_free(items);
        gtk_menu_shell_activate_item(GTK_MENU_SHELL(shown), second, TRUE);
        return true;
    });
    Send<void>(cell, S("performClickWithFrame:inView:"), NSMakeRect(0, 0, 80, 25), static_cast<Object*>(nullptr));
    Log().push_back("returned");
    loop.RemoveTimer(timer);

    EXPECT_EQ(Log(), (std::vector<std::string>{"chose one", "returned"}));
    EXPECT_GE(ticks, 3);
    EXPECT_EQ(Send<int>(cell, S("indexOfSelectedItem")), 1);
    EXPECT_EQ(FindShownMenu(), nullptr) << "the menu went with its tracking";
    Release(cell);
    Release(menu);
}

// A menu given a place in a window opens there, its top-left corner at the place's top-left, and
// not where the user last pressed (40, 30); one given none opens there. The content view's y runs
// up: its rectangle (150, 50, 10, 10) is the content's pixels from (150, 140).
TEST_F(GtkModal, AMenuOpensAtThePlaceGivenElseWhereTheUserLastWas)
{
    Object* menu = Send<Object*>(CreateInstance(LookupClass("NSMenu")), S("init"));
    for (const char* title : {"zero", "one"})
        Send<Object*>(menu, S("addItemWithTitle:action:keyEquivalent:"), Foundation::ConstantString(title),
                      S("chose:"), Foundation::ConstantString(""));
    Object* cell = Send<Object*>(CreateInstance(LookupClass("NSPopUpButtonCell")), S("initTextCell:pullsDown:"),
                                 Foundation::ConstantString(""), static_cast<signed char>(0));
    Send<void>(cell, S("setMenu:"), menu);
    gint areaX = 0;
    gint areaY = 0;
    gdk_window_get_origin(gtk_widget_get_window(AreaOf(m_window)), &areaX, &areaY);

    struct SCase
    {
        const char* name;
        Object* view;
        int x;
        int y;
    };
    const SCase cases[] = {
        {"a place in the content view", Send<Object*>(m_window, S("contentView")), 150, 140},
        {"no place", nullptr, 40, 30},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        gint menuX = -1;
        gint menuY = -1;
        AnswerWhenShown([&menuX, &menuY] {
            GtkWidget* shown = FindShownMenu();
            GdkWindow* top = shown != nullptr ? gtk_widget_get_window(gtk_widget_get_toplevel(shown)) : nullptr;
            if (top == nullptr || gdk_window_is_visible(top) == FALSE)
                return false;
            gdk_window_get_origin(top, &menuX, &menuY);
            gtk_menu_shell_deactivate(GTK_MENU_SHELL(shown));
            return true;
        });
        Send<void>(cell, S("performClickWithFrame:inView:"), NSMakeRect(150, 50, 10, 10), c.view);
        EXPECT_EQ(menuX - areaX, c.x);
        EXPECT_EQ(menuY - areaY, c.y);
        EXPECT_EQ(FindShownMenu(), nullptr);
    }
    Release(cell);
    Release(menu);
}

TEST_F(GtkModal, AnAlertRunFromAPostedCallShowsAMessageDialogThatAResponseCloses)
{
    std::string text;
    std::string secondary;
    AnswerWhenShown([&] {
        GtkWidget* dialog = FindShownDialog();
        if (dialog == nullptr || !GTK_IS_MESSAGE_DIALOG(dialog))
            return false;
        gchar* primary = nullptr;
        gchar* more = nullptr;
        g_object_get(dialog, "text", &primary, "secondary-text", &more, nullptr);
        text = primary != nullptr ? primary : "";
        secondary = more != nullptr ? more : "";
        g_free(primary);
        g_free(more);
        gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
        return true;
    });
    Object* alert = RunAlert("Something happened.");
    // Run from a posted call, as a handler of ours would: the dialog's loop then runs inside the main
    // loop's own dispatch, which must go on serving the timer that answers it.
    int answer = 0;
    Foundation::CThread::Main()->RunLoop().Post([alert, &answer] { answer = Send<int>(alert, S("runModal")); });
    // One GLib iteration dispatches the main loop's source, which runs the call, dialog and all.
    g_main_context_iteration(nullptr, TRUE);
    EXPECT_EQ(answer, NSAlertFirstButtonReturn);
    EXPECT_EQ(text, "Something happened.");
    EXPECT_EQ(secondary, "More about it.");
    EXPECT_EQ(FindShownDialog(), nullptr);
    Release(alert);
}

TEST_F(GtkModal, AWorkersPerformSelectorRunsOnTheMainThreadDuringTheDialogsLoop)
{
    std::thread worker;
    std::atomic<bool> sent{false};
    AnswerWhenShown([&] {
        if (FindShownDialog() == nullptr)
            return false;
        worker = std::thread([&] {
            sent = Foundation::PerformSelectorOnThread(m_target, S("answerFromWorker"),
                                                       Foundation::CThread::Main().get(), nullptr, true);
        });
        return true;
    });
    Object* alert = RunAlert("Waiting for a worker.");
    EXPECT_EQ(Send<int>(alert, S("runModal")), NSAlertFirstButtonReturn);
    ASSERT_TRUE(worker.joinable());
    worker.join();
    EXPECT_TRUE(sent);
    EXPECT_EQ(Log(), std::vector<std::string>{"answered on the main thread"});
    Release(alert);
}

TEST_F(GtkModal, AFileChooserAnswersTheFileSetInItAfterConfirmingTheOverwrite)
{
    // A folder of its own: the chooser reads what a folder holds, and others' pipes there could stall it.
    std::string pattern = (std::filesystem::temp_directory_path() / "gtk-chooser-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path folder = pattern;
    const std::string chosen = (folder / "chosen.preset").string();
    // Saving over an existing file asks first.
    std::fclose(std::fopen(chosen.c_str(), "w"));
    std::string title;
    bool confirmed = false;
    AnswerWhenShown([&] {
        GtkWidget* dialog = FindShownDialog();
        if (dialog == nullptr || !GTK_IS_FILE_CHOOSER(dialog))
            return false;
        title = gtk_window_get_title(GTK_WINDOW(dialog)) != nullptr ? gtk_window_get_title(GTK_WINDOW(dialog)) : "";
        // Typed into the name field, as a user would. Selecting the file instead (set_filename) is carried
        // out only once the chooser has listed the folder, and on a busy machine it was seen to be dropped:
        // the name then never changed and the test waited for it for ever.
        gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(dialog), "chosen.preset");
        // The question whether to replace the file is answered yes by a poll of its own: the chooser may
        // ask it inside the click below, and a poll never ticks again inside its own tick.
        AnswerWhenShown([&confirmed] {
            GtkWidget* question = FindShown([](GtkWidget* w) -> bool { return GTK_IS_MESSAGE_DIALOG(w); });
            if (question == nullptr)
                return false;
            confirmed = true;
            gtk_dialog_response(GTK_DIALOG(question), GTK_RESPONSE_ACCEPT);
            return true;
        });
        // Accepted with the dialog's own button, once, when the chooser has taken the name, as a user
        // would. The chooser checks the file in the background before it asks; a second click drops the
        // check under way and starts another, so clicking at every tick never lets one finish on a busy
        // machine.
        AnswerWhenShown([dialog, &chosen] {
            gchar* taken = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog));
            const bool ready = taken != nullptr && chosen == taken;
            g_free(taken);
            if (ready)
                gtk_widget_activate(gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT));
            return ready;
        });
        return true;
    });
    Object* panel = Send<Object*>(CreateInstance(LookupClass("NSSavePanel")), S("init"));
    Send<void>(panel, S("setTitle:"), Foundation::ConstantString("Save the preset"));
    EXPECT_EQ(Send<int>(panel, S("runModalForDirectory:file:"), Foundation::ConstantString(folder.c_str()),
                        Foundation::ConstantString("first.preset")),
              NSOKButton);
    EXPECT_EQ(title, "Save the preset");
    EXPECT_TRUE(confirmed);
    {
        const CAutoreleaseScope pool;
        EXPECT_STREQ(Foundation::StringUTF8(Send<Object*>(panel, S("filename"))), chosen.c_str());
    }
    Release(panel);
    std::filesystem::remove_all(folder);
}

// A panel given no folder opens in the current folder, never on the toolkit's recent files; after a
// panel was answered in another folder, there: a file is opened from where the last was saved. A
// panel given a folder and a name opens there, proposing the name.
TEST_F(GtkModal, AFileChooserGivenNoFolderOpensWhereTheLastWasAnsweredElseInTheCurrentFolder)
{
    // Folders of their own: the chooser reads what a folder holds, and others' pipes there could stall it.
    std::string first = (std::filesystem::temp_directory_path() / "gtk-current-XXXXXX").string();
    std::string second = (std::filesystem::temp_directory_path() / "gtk-saved-XXXXXX").string();
    ASSERT_NE(mkdtemp(first.data()), nullptr);
    ASSERT_NE(mkdtemp(second.data()), nullptr);
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(first);
    // The folder a shown chooser opens in (empty on its recent files) and the name it proposes; the
    // chooser is then answered as `answer` says.
    std::string folder;
    std::string name;
    const auto look = [&](bool accept, const std::string& path) {
        // The chooser takes a folder once it has looked at it; on its recent files it shows none. The
        // same safety net as PumpUntil's against a folder that never comes.
        auto deadline = std::make_shared<std::chrono::steady_clock::time_point>();
        AnswerWhenShown([&, accept, path, deadline] {
            GtkWidget* dialog = FindShownDialog();
            if (dialog == nullptr || !GTK_IS_FILE_CHOOSER(dialog))
                return false;
            GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
            if (*deadline == std::chrono::steady_clock::time_point())
                *deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            gchar* shown = gtk_file_chooser_get_current_folder(chooser);
            folder = shown != nullptr ? shown : "";
            g_free(shown);
            if (folder.empty() && std::chrono::steady_clock::now() < *deadline)
                return false;
            name.clear();
            if (gtk_file_chooser_get_action(chooser) == GTK_FILE_CHOOSER_ACTION_SAVE)
            {
                gchar* proposed = gtk_file_chooser_get_current_name(chooser);
                name = proposed != nullptr ? proposed : "";
                g_free(proposed);
            }
            if (!accept)
            {
                gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
                return true;
            }
            // Answered once the chooser has taken the folder and the name, as a user's click would.
            AnswerWhenShown([dialog, path] {
                gchar* taken = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog));
                const bool ready = taken != nullptr && path == taken;
                g_free(taken);
                if (ready)
                    gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
                return ready;
            });
            return true;
        });
    };
    auto* none = static_cast<Object*>(nullptr);
    Object* open = Send<Object*>(CreateInstance(LookupClass("NSOpenPanel")), S("init"));
    look(false, {});
    EXPECT_EQ(Send<int>(open, S("runModalForDirectory:file:types:"), none, none, none), NSCancelButton);
    EXPECT_EQ(folder, first) << "the open panel shows no folder";

    const std::string saved = (std::filesystem::path(second) / "kept.preset").string();
    Object* save = Send<Object*>(CreateInstance(LookupClass("NSSavePanel")), S("init"));
    look(true, saved);
    EXPECT_EQ(Send<int>(save, S("runModalForDirectory:file:"), Foundation::ConstantString(second.c_str()),
                        Foundation::ConstantString("kept.preset")),
              NSOKButton);
    EXPECT_EQ(folder, second);
    EXPECT_EQ(name, "kept.preset");

    look(false, {});
    EXPECT_EQ(Send<int>(open, S("runModalForDirectory:file:types:"), none, none, none), NSCancelButton);
    EXPECT_EQ(folder, second) << "the open panel does not open where the last file was saved";
    look(false, {});
    EXPECT_EQ(Send<int>(save, S("runModalForDirectory:file:"), none, none), NSCancelButton);
    EXPECT_EQ(folder, second);
    EXPECT_EQ(name, "");
    Release(save);
    Release(open);
    std::filesystem::current_path(before);
    std::filesystem::remove_all(first);
    std::filesystem::remove_all(second);
}

// With a user at the display, loops that wait for input wait for it, where Headless would end them.
TEST_F(GtkModal, TrackingAndModalLoopsWaitForTheUser)
{
    Object* tracker = AppKitTest::MakeView("tracker", NSMakeRect(0, 0, 300, 200),
                                           AppKitTest::kTracksClicks | AppKitTest::kAcceptsFirstMouse);
    Send<void>(m_window, S("setContentView:"), tracker);
    Release(tracker);
    // The release comes a tick after the press, while the view tracks its click in a loop of its own.
    AnswerWhenShown([this] {
        if (AppKitTest::LogOf("mouseDown:").empty())
            return false;
        PutButton(m_window, GDK_BUTTON_RELEASE, 50, 20);
        return true;
    });
    PutButton(m_window, GDK_BUTTON_PRESS, 40, 20);
    ASSERT_TRUE(PumpUntil([] { return !AppKitTest::LogOf("tracked").empty(); }));
    EXPECT_EQ(AppKitTest::LogOf("tracked"), std::vector<std::string>{"tracked tracker 2 50,179"});

    // A modal session with nothing to do yet waits for the timer that ends it.
    Object* dialog = AppKitTest::MakeWindow("dialog", NSMakeRect(150, 350, 200, 100), NSTitledWindowMask);
    Foundation::IRunLoop& loop = Foundation::CThread::Main()->RunLoop();
    int ticks = 0;
    Foundation::TimerId timer;
    timer = loop.AddTimer(10000000ull, [&] {
        if (++ticks == 3)
            Send<void>(SharedApplication(), S("stopModal"));
    });
    EXPECT_EQ(Send<int>(SharedApplication(), S("runModalForWindow:"), dialog), NSRunStoppedResponse);
    loop.RemoveTimer(timer);
    EXPECT_EQ(ticks, 3);
    Send<void>(dialog, S("orderOut:"), static_cast<Object*>(nullptr));
    Release(dialog);
}

// A panel run over a window stays above that window, even when another one holds the keyboard.
TEST_F(GtkModal, AFileChooserOverAWindowIsThatWindowsTransient)
{
    Object* editor = AppKitTest::MakeWindow("editor", NSMakeRect(450, 300, 200, 150), NSBorderlessWindowMask);
    Send<void>(editor, S("orderFront:"), static_cast<Object*>(nullptr));
    ASSERT_TRUE(PumpUntil([editor] { return gtk_widget_get_mapped(AreaOf(editor)) != FALSE; }));
    ASSERT_EQ(Send<Object*>(Platform::AppKit::SharedApplication(), S("keyWindow")), m_window);
    GtkWindow* parent = nullptr;
    AnswerWhenShown([&parent] {
        GtkWidget* dialog = FindShownDialog();
        if (dialog == nullptr || !GTK_IS_FILE_CHOOSER(dialog))
            return false;
        parent = gtk_window_get_transient_for(GTK_WINDOW(dialog));
        gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
        return true;
    });
    Object* panel = Send<Object*>(CreateInstance(LookupClass("NSOpenPanel")), S("init"));
    auto* none = static_cast<Object*>(nullptr);
    EXPECT_EQ(Send<int>(panel, S("runModalForDirectory:file:types:relativeToWindow:"), none, none, none, editor),
              NSCancelButton);
    EXPECT_EQ(parent, GTK_WINDOW(GtkWindowOf(editor)));
    Release(panel);
    Send<void>(editor, S("close"));
}
