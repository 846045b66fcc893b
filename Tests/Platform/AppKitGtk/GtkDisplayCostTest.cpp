/*
 * Checks that showing a change costs no more than the changed area. The fixture builds a window
 * and turns the main loop until a whole frame has been counted as shown. The first two tests then
 * read the driver's running counters before and after some work and judge only the differences, as
 * the counters already hold the first frame. The last test counts nothing and looks at which
 * libraries the process has mapped.
 */
#include "GtkTestSupport.h"

#include "Platform/AppKit/Constants.h"
#include "Platform/AppKit/Driver.h"
#include "Platform/Runtime/MessageSend.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

using namespace GtkTest;
using namespace Platform::AppKit;
using namespace Platform::Runtime;

namespace
{
constexpr int kWidth = 400;
constexpr int kHeight = 300;
// 400 * 300 = 120000 pixels, one full frame; the cast comes first so that the product is computed
// in 64 bits.
constexpr std::uint64_t kWhole = static_cast<std::uint64_t>(kWidth) * kHeight;

// A shown window of a filled background with a small view in two opposite corners, as an editor
// with two meters far apart; the X window has shown its first frame.
class GtkDisplayCost : public CGtkTest
{
protected:
    void SetUp() override
    {
        CGtkTest::SetUp();
        m_window = AppKitTest::MakeWindow("cost", NSMakeRect(100, 100, kWidth, kHeight), NSTitledWindowMask);
        Object* content = Send<Object*>(m_window, S("contentView"));
        Add(content, AppKitTest::MakeView("back", NSMakeRect(0, 0, kWidth, kHeight), AppKitTest::kFills, 0x2F6FA8));
        m_low = Add(content, AppKitTest::MakeView("low", NSMakeRect(10, 10, 20, 10), AppKitTest::kFills, 0xE0A030));
        m_high = Add(content, AppKitTest::MakeView("high", NSMakeRect(360, 270, 30, 20), AppKitTest::kFills, 0x30C060));
        Send<void>(m_window, S("orderFront:"), static_cast<Object*>(nullptr));
        ASSERT_TRUE(PumpUntil([this] { return gtk_widget_get_mapped(AreaOf(m_window)) != FALSE; }));
        // Being mapped does not prove that a frame arrived, so this waits for a full frame's worth
        // of pixels. If an assertion here fails, the test body is skipped but TearDown still runs.
        ASSERT_TRUE(PumpUntil([this] { return Driver::DisplayCounts(m_window).pixelsShown >= kWhole; }));
        // The server's own exposures after mapping come and go before the measured change.
        for (int i = 0; i < 20; ++i)
            Pump();
    }

    void TearDown() override
    {
        Release(m_window);
        CGtkTest::TearDown();
    }

    // The creator's reference is given up here, so the returned pointer is borrowed: it stays good
    // only while the parent holds the view.
    static Object* Add(Object* parent, Object* view)
    {
        Send<void>(parent, S("addSubview:"), view);
        Release(view);
        return view;
    }

    static void Recolour(Object* view, std::uint32_t rgb)
    {
        // The colour itself is stored in the pointer-sized field, not an address. Writing the
        // field directly asks for no redraw, hence the message after it.
        SetIvar(view, "m_fill", reinterpret_cast<void*>(static_cast<std::uintptr_t>(rgb)));
        Send<void>(view, S("setNeedsDisplay:"), static_cast<signed char>(YES));
    }

    // The window's content as the core drew it.
    cairo_surface_t* Backing() const
    {
        struct SReader
        {
            const std::vector<unsigned char>& bytes;
            std::size_t at = 0;
        };
        // The reader only refers to these bytes, so they must outlive it; cairo reads the whole
        // stream before it returns, so locals are enough. The caller destroys the surface, and a
        // failed read shows in its status, not as a null pointer.
        const std::vector<unsigned char> png = Driver::SnapshotPng(m_window);
        SReader reader{png};
        return cairo_image_surface_create_from_png_stream(
            [](void* closure, unsigned char* data, unsigned int length) {
                auto* r = static_cast<SReader*>(closure);
                if (r->bytes.size() - r->at < length)
                    return CAIRO_STATUS_READ_ERROR;
                std::copy_n(r->bytes.data() + r->at, length, data);
                r->at += length;
                return CAIRO_STATUS_SUCCESS;
            },
            &reader);
    }

    Object* m_window = nullptr;
    Object* m_low = nullptr;
    Object* m_high = nullptr;
};
} // namespace

TEST_F(GtkDisplayCost, TwoSmallChangesFarApartAreDrawnAndShownAloneAndShowRight)
{
    const SDisplayCounts before = Driver::DisplayCounts(m_window);
    Recolour(m_low, 0xC02020);
    Recolour(m_high, 0x2020C0);
    // 200 + 600 = 800 pixels. One rectangle around both views would be 380 * 280 = 106400, so
    // joining the two areas would fail the checks below.
    constexpr std::uint64_t kChanged = 20 * 10 + 30 * 20;
    ASSERT_TRUE(PumpUntil([&] { return Driver::DisplayCounts(m_window).pixelsShown >= before.pixelsShown + kChanged; }));
    // The wait ends as soon as enough pixels are shown; these extra turns let any surplus drawing
    // reach the counters before the exact comparisons.
    for (int i = 0; i < 5; ++i)
        Pump();
    const SDisplayCounts after = Driver::DisplayCounts(m_window);
    EXPECT_EQ(after.passes - before.passes, 1u);
    EXPECT_EQ(after.pixelsDrawn - before.pixelsDrawn, kChanged) << "the pass drew more than the two views";
    EXPECT_EQ(after.pixelsPresented - before.pixelsPresented, kChanged) << "more than the change was handed on";
    EXPECT_EQ(after.pixelsShown - before.pixelsShown, kChanged) << "the toolkit copied more than the change";

    // What the X window shows is what the core drew, the new colours included.
    cairo_surface_t* picture = Backing();
    ASSERT_EQ(cairo_surface_status(picture), CAIRO_STATUS_SUCCESS);
    std::string first;
    GdkWindow* shown = gtk_widget_get_window(AreaOf(m_window));
    EXPECT_TRUE(PumpUntil([&] { return Differences(shown, picture, first) == 0; }))
        << Differences(shown, picture, first) << " pixels differ; " << first;
    cairo_surface_destroy(picture);
}

TEST_F(GtkDisplayCost, AnIdleShownWindowDrawsAndShowsNothing)
{
    const SDisplayCounts before = Driver::DisplayCounts(m_window);
    for (int i = 0; i < 50; ++i)
        Pump();
    const SDisplayCounts after = Driver::DisplayCounts(m_window);
    EXPECT_EQ(after.passes, before.passes);
    EXPECT_EQ(after.pixelsShown, before.pixelsShown);
}

TEST_F(GtkDisplayCost, AShownWindowLeavesTheOpenGLDriverUnloaded)
{
    // Each line is one mapping, so a library can be listed several times.
    std::ifstream maps("/proc/self/maps");
    ASSERT_TRUE(maps.is_open());
    std::vector<std::string> loaded;
    for (std::string line; std::getline(maps, line);)
    {
        // GLX through the vendor-neutral loader, and Mesa's drivers.
        for (const char* name : {"libGLX", "libGL.so", "_dri.so", "libgallium"})
        {
            if (line.find(name) != std::string::npos)
                loaded.push_back(line.substr(line.find('/')));
        }
    }
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(loaded.empty()) << "loaded: " << loaded.front();
    const char* choice = std::getenv("GDK_GL");
    EXPECT_STREQ(choice != nullptr ? choice : "", "disable");
}
