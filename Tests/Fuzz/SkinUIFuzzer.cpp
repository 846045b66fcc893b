// libFuzzer target over the skin UI loader: the input is a skin file that a skin window pre-parses,
// builds (every element handler, its model section, its pictures and fonts) and shows in a window of
// the stand-in platform's Headless back end, which draws it; the window then goes (built with
// ORVAK_FUZZ=ON and clang).
//
// The skin lies in a private folder beside two pictures ("strip.png", a strip of four 16 by 16
// frames, and "back.png", 24 by 12), a font ("font.ttf") and a file that is no font ("text.ttf"), so
// that its relative paths find them. Besides crashes, leaks, hangs and sanitizer findings, it checks
// that a skin that loads has a native view and one that does not has none, and that every timer the
// skin started is gone with it.
//
//   fuzz_skin_ui -dict=Tests/Fuzz/skinui.dict -max_len=8192 -max_total_time=300 new-units/ Tests/Fuzz/corpus/skinui

#include "FuzzHeadlessWindow.h"
#include "Orvak/GUI/Mac/CWidget.h"
#include "Orvak/Math/MathLoadTimeRows.h"
#include "Orvak/Runtime/ModuleStartup.h"
#include "Orvak/Serialization/FoundationLoadTimeRows.h"
#include "Orvak/SkinEngine/UI/CGUISkinWindow.h"
#include "Platform/AppKit/Driver.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>

namespace
{
namespace Runtime = Platform::Runtime;
using Orvak::SkinEngine::CGUISkinWindow;

constexpr size_t kMaxSkinBytes = 64 * 1024;

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

// The resources the skins name, copied into the skins' folder.
void CopyResources(const std::filesystem::path& folder)
{
    const std::filesystem::path source = ORVAK_FUZZ_SKINUI_FILES;
    std::error_code error;
    for (const char* name : {"strip.png", "back.png"})
        std::filesystem::copy_file(source / name, folder / name, error);
    // Any face of the system's fonts serves; without one, the font is missing like any other file.
    std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", folder / "font.ttf", error);
    std::ofstream(folder / "text.ttf") << "not a font\n";
}

struct SFixture
{
    explicit SFixture(const OrvakFuzz::CPrivateHome& privateHome) : home(privateHome)
    {
        OrvakFuzz::StartHeadlessPlatform(ORVAK_FUZZ_FONTS_CONF);
        CopyResources(home.Path());
        skinPath = (std::filesystem::path(home.Path()) / "skin.xml").string();
        window = OrvakFuzz::MakeShownWindow(320, 240);
        parent = std::make_unique<Orvak::GUI::CIsolationWidget>();
        parent->SetSize({320, 240});
        Require(Orvak::GUI::CIsolationWidget::CreateInNativeView(*parent, OrvakFuzz::ContentViewOf(window)));
    }

    ~SFixture()
    {
        parent.reset();
        Platform::AppKit::Driver::Pump();
        Runtime::Release(window);
    }

    const OrvakFuzz::CPrivateHome& home;
    std::string skinPath;
    Runtime::Object* window = nullptr;
    std::unique_ptr<Orvak::GUI::CIsolationWidget> parent;
};

SFixture& Fixture()
{
    // The classes that are made by name (the functions of the skins' models among them), registered
    // as a module that holds this code registers them.
    static const Orvak::Runtime::CModuleStartup startup({Orvak::Serialization::GetFoundationLoadTimeRows(),
                                                        Orvak::Math::GetMathLoadTimeRows()});
    Require(startup.IsComplete());
    return OrvakFuzz::WindowFixture<SFixture>();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    (void)Fixture();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > kMaxSkinBytes)
        return 0;
    SFixture& fixture = Fixture();
    std::ofstream(fixture.skinPath, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    {
        CGUISkinWindow skin;
        skin.SetReportParsingLog(false);
        if (skin.PreParse(fixture.skinPath.c_str()) != nullptr)
        {
            const bool loaded = skin.Load(*fixture.parent, fixture.skinPath.c_str(), true);
            Require(loaded == skin.IsLoaded());
            Require(loaded == (skin.GetNativeView() != nullptr));
            // Posted work, due timers and a display pass: the skin draws.
            Platform::AppKit::Driver::Pump();
        }
        skin.DestroySystemObject();
        Require(!skin.IsLoaded());
        Require(skin.GetTimerSerializer().GetTimersCount() == 0);
    }
    Platform::AppKit::Driver::Pump();
    return 0;
}
