/*
 * Checks a window object tied to a ready-made native window: how it fits itself to its content,
 * what it remembers before a native window exists, and in which order it and its content are
 * deleted. MakeWindow attaches the native window first and then a widget to its content view.
 * Window sizes include the 22-pixel title band and system sizes leave it out, which explains the
 * pairs of expected heights.
 */
#include "NativeTestSupport.h"
#include "TestWidgets.h"

#include "Orvak/GUI/Mac/OSXViewHelpers.h"
#include "Orvak/GUI/Mac/OSXWindowHelpers.h"
#include "Platform/Runtime/MessageSend.h"
#include "Support/EventCounter.h"
#include "Support/GeometryPrinting.h"

#include <memory>

using namespace Orvak::GUI;
using Orvak::Core::C2DPoint;
using Orvak::Core::C2DRectangle;
using Orvak::Core::C2DSize;
using OrvakTest::CTestWidget;
using OrvakTest::CTestWindow;

namespace
{
constexpr unsigned kTitledWindow = 1;

class WindowRootTest : public OrvakTest::CNativeTest
{
protected:
    // A titled window (a 22-pixel band) with its content attached to a widget.
    void MakeWindow(CTestWindow& window, CTestWidget& content)
    {
        NativeObject* native = Keep(OrvakTest::MakeOwnableNativeWindow(NSMakeRect(100, 400, 200, 100), kTitledWindow));
        window.Attach(native);
        content.Attach(OrvakTest::ContentViewOf(native));
    }
};

// Notes whether the content was still there when the window announced its deletion.
struct SDeletionProbe : Orvak::Core::ICommand
{
    // Keeps the address of the flag rather than its value, so Execute reads the state at the
    // moment of the event. The flag must outlive the probe.
    explicit SDeletionProbe(const bool& contentDeleted) : contentDeleted(&contentDeleted) {}
    void Execute() override { contentAlive = !*contentDeleted; }
    const bool* contentDeleted;
    bool contentAlive = false;
};

// Reports its own destruction through a flag owned by the test, which can still be read once the
// widget is gone.
class CNotingWidget : public CTestWidget
{
public:
    explicit CNotingWidget(bool& deleted) : m_deleted(&deleted) {}
    ~CNotingWidget() override { *m_deleted = true; }

private:
    bool* m_deleted;
};
} // namespace

TEST_F(WindowRootTest, TheWindowFollowsItsContentsSizeKeepingItsBand)
{
    CTestWindow window;
    CTestWidget contentView;
    MakeWindow(window, contentView);
    // The content is sized before it has a view of its own: only the window's fitting shows it.
    CTestWidget content;
    // The second argument settles ownership: 0 lends the content to the window and 1 hands it over
    // for deletion.
    window.SetContent(&content, 0);
    // Native frames are anchored at the bottom, so the top edge is origin plus height. A resize
    // that changed the height alone would move that edge.
    const float top = OrvakTest::FrameOf(window.GetNativeWindow()).origin.y +
                      OrvakTest::FrameOf(window.GetNativeWindow()).size.height;
    const C2DPoint position = window.GetPosition();

    content.SetSize({300, 200});
    content.NotifySizeChanged();
    EXPECT_EQ(window.GetSystemSize(), C2DSize(300, 200));
    // The content's 200 rows plus the band of 22 make 222.
    EXPECT_EQ(window.GetSize(), C2DSize(300, 222));
    EXPECT_EQ(window.GetPosition(), position);
    EXPECT_EQ(OrvakTest::FrameOf(window.GetNativeWindow()).origin.y +
                  OrvakTest::FrameOf(window.GetNativeWindow()).size.height,
              top);

    window.SetSize({300, 322});
    EXPECT_EQ(window.GetPosition(), position) << "the top edge stays";
    // Of the 322 rows, 22 go to the band: the system area starts 22 rows below the window's
    // position and is 300 high.
    EXPECT_EQ(window.GetSystemRect(), C2DRectangle(position.x, position.y + 22, 300, 300));
    // Locals die in reverse order, so the lent content goes before the window. It is taken out
    // here so that the window is not left pointing at it.
    window.SetContent(nullptr, 0);
}

TEST_F(WindowRootTest, BeforeTheWindowExistsOnlyThePositionIsCached)
{
    CTestWindow window;
    // A size set this early is dropped and reads back as zero, while the position is kept and
    // moved: (10, 20) plus (1, 2) gives (11, 22).
    window.SetSize({50, 60});
    EXPECT_EQ(window.GetSize(), C2DSize(0, 0));
    window.SetPosition({10, 20});
    window.Move({1, 2});
    EXPECT_EQ(window.GetPosition(), C2DPoint(11, 22));
    EXPECT_EQ(window.GetSystemSize(), C2DSize(0, 0));
    EXPECT_FALSE(window.IsShown());
    EXPECT_FALSE(window.HasFocus());
    window.SetTitle("Settings");
    EXPECT_STREQ(window.GetTitle(), "Settings");
    window.DestroySystemObject();
}

TEST_F(WindowRootTest, TitleFocusAndOpacity)
{
    CTestWindow window;
    CTestWidget content;
    MakeWindow(window, content);
    window.SetTitle(nullptr);
    EXPECT_STREQ(window.GetTitle(), "");
    window.SetTitle("Fine edit");
    Orvak::Core::CCharString title;
    // Read from the native window itself, which shows that the title went further than the
    // object's own copy.
    GetWindowTitle(window.GetNativeWindow(), title);
    EXPECT_STREQ(title.GetString(), "Fine edit");

    window.SetVisible(false);
    window.SetVisible(true);
    EXPECT_TRUE(window.IsShown());
    window.SetFocus(true);
    EXPECT_TRUE(window.HasFocus());
    window.SetFocus(false);
    EXPECT_TRUE(window.HasFocus()) << "a window cannot give the key away by itself";

    OrvakTest::CEventCounter opacity(window.GetOpacityChangedEventProvider());
    // 2.0 is cut to 1.0, which is the value already held, so no event fires. The two counted below
    // come from 0.999 and from NaN, which is stored as 0.
    window.SetOpacity(2.0f);
    EXPECT_EQ(window.GetOpacity(), 1.0f);
    EXPECT_EQ(opacity.GetCount(), 0);
    EXPECT_FALSE(window.IsTransparent());
    window.SetOpacity(0.999f);
    EXPECT_TRUE(window.IsTransparent());
    window.SetOpacity(std::nanf(""));
    EXPECT_EQ(window.GetOpacity(), 0.0f);
    EXPECT_EQ(opacity.GetCount(), 2);

    window.ShowOnTop();
    EXPECT_EQ(Platform::Runtime::Send<NSInteger>(window.GetNativeWindow(), NativeSelector::Register("level")), 1000);
    EXPECT_EQ(CWindowRoot::GetWindowOfNativeWindow(window.GetNativeWindow()), &window);
}

TEST_F(WindowRootTest, AnOwnedContentIsDeletedAfterTheDeletedEvent)
{
    bool contentDeleted = false;
    auto window = std::make_unique<CTestWindow>();
    auto* content = new CNotingWidget(contentDeleted);
    window->SetContent(content, 1);
    SDeletionProbe probe(contentDeleted);
    window->GetDeletedEventProvider().AddListener(probe);
    // The window announces its deletion while the content still lives, and only afterwards deletes
    // it. A listener may therefore still use the content during the event.
    window.reset();
    EXPECT_TRUE(probe.contentAlive);
    EXPECT_TRUE(contentDeleted);

    // Lent content stays.
    bool lentDeleted = false;
    // This content lives on the stack, so a window that deleted it despite the 0 would destroy an
    // object it does not own.
    CNotingWidget lent(lentDeleted);
    {
        CTestWindow borrower;
        borrower.SetContent(&lent, 0);
    }
    EXPECT_FALSE(lentDeleted);
}
