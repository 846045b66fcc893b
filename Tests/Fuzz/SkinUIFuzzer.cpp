// libFuzzer target over the skin UI loader: the input is a skin file that a skin window pre-parses,
// builds (every element handler, its model section, its pictures and fonts) and shows in a window of
// the stand-in platform's Headless back end, which draws it. While it is shown, the skin's collection
// counts and parameters are changed a few times, as its users and their states change them, with the
// displays' refreshes run between some changes and not others; then another skin takes its place (a
// small one, or the same skin again, which takes the state the changes left), and that window goes
// too (built with ORVAK_FUZZ=ON and clang). Time passes on a clock of the target's own, so that every
// run of an input is the same.
//
// The values of the changes come from what follows the input's first NUL byte (the skin is what comes
// before it), or, without one, from the skin's own bytes.
//
// The skin lies in a private folder beside two pictures ("strip.png", a strip of four 16 by 16
// frames, and "back.png", 24 by 12), a font ("font.ttf") and a file that is no font ("text.ttf"), so
// that its relative paths find them. Besides crashes, leaks, hangs and sanitizer findings, it checks
// that a skin that loads has a native view and one that does not has none, and that every timer the
// skin started is gone with it.
//
//   fuzz_skin_ui -dict=Tests/Fuzz/skinui.dict -max_len=8192 -max_total_time=300 new-units/ Tests/Fuzz/corpus/skinui

#include "FuzzHeadlessWindow.h"
#include "Orvak/Containers/IIterator.h"
#include "Orvak/DataModel/ICollection.h"
#include "Orvak/DataModel/Objects/IParamInfo.h"
#include "Orvak/GUI/Mac/CWidget.h"
#include "Orvak/Math/MathLoadTimeRows.h"
#include "Orvak/Runtime/ModuleStartup.h"
#include "Orvak/Serialization/FoundationLoadTimeRows.h"
#include "Orvak/SkinEngine/Model/FindDictionaryObject.h"
#include "Orvak/SkinEngine/Model/ModelInterfaces.h"
#include "Orvak/SkinEngine/UI/CGUISkinWindow.h"
#include "Platform/AppKit/Driver.h"
#include "Platform/Foundation/MonotonicClock.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace
{
namespace Runtime = Platform::Runtime;
using Orvak::SkinEngine::CGUISkinWindow;

constexpr size_t kMaxSkinBytes = 64 * 1024;
// The period at which the skin's displays refresh, and its collections' counts follow at most.
constexpr uint64_t kRefreshNs = 50ull * 1000 * 1000;
// Changes stay few and small: their objects a round, their rounds, and the counts they set.
constexpr int kMaxObjectsChanged = 64;
constexpr int kMaxRounds = 4;
constexpr int kMaxCountSet = 16;
constexpr const char* kOtherSkin = R"(<SKIN width="80" height="40"><PARAM id="p" max="4"/>)"
                                   R"(<COLLECTION id="o" count="2"><TEXT value="o" width="10" height="10"/></COLLECTION>)"
                                   R"(<PARAM_LINK from="p" to="o.count"/></SKIN>)";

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
        otherPath = (std::filesystem::path(home.Path()) / "other.xml").string();
        std::ofstream(otherPath, std::ios::binary | std::ios::trunc) << kOtherSkin;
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

    // Installed before the platform starts, so that every timer it sets runs on it.
    Platform::Foundation::CManualClock clock{1000 * kRefreshNs};
    Platform::Foundation::CScopedClockSource scopedClock{clock};
    const OrvakFuzz::CPrivateHome& home;
    std::string skinPath;
    std::string otherPath;
    Runtime::Object* window = nullptr;
    std::unique_ptr<Orvak::GUI::CIsolationWidget> parent;
};

// The values the changes take, read in turn and over again.
class CChangeBytes
{
public:
    CChangeBytes(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    uint8_t Next()
    {
        if (m_size == 0)
            return 0;
        const uint8_t value = m_data[m_at % m_size];
        ++m_at;
        return value;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

// Moves the clock on and runs what came due: posted work, timers and a display pass.
void Pass(SFixture& fixture, uint64_t ns)
{
    fixture.clock.Advance(ns);
    Platform::AppKit::Driver::Pump();
}

// Sets a writable collection's count or a parameter's value (its range's start, its default or a point
// a little past the start) for some of the shown skin's objects, as its users, its links and its states
// set them.
void ChangeObjects(CGUISkinWindow& skin, CChangeBytes& bytes)
{
    Orvak::SkinEngine::ISkinDynamicObjectsDictionary& objects = skin.GetSkinData().GetModel().GetObjects();
    // Copied first: a count changed adds and removes its items' objects.
    std::vector<std::string> ids;
    {
        std::unique_ptr<Orvak::Containers::IConstValueIterator<const char*>> each(objects.GetIdsIterator());
        for (each->MoveToFirst(); !each->IsAtEnd(); each->MoveToNext())
            ids.emplace_back(each->GetValue());
    }
    const size_t first = ids.empty() ? 0 : bytes.Next() % ids.size();
    for (size_t i = 0; i < ids.size() && i < static_cast<size_t>(kMaxObjectsChanged); ++i)
    {
        const char* id = ids[(first + i) % ids.size()].c_str();
        const uint8_t value = bytes.Next();
        if (value % 4 == 0)
            continue;
        using Orvak::SkinEngine::FindDictionaryObject;
        if (auto* collection = FindDictionaryObject<Orvak::DataModel::ICollection>(objects, id, false))
            collection->SetCount(value % (kMaxCountSet + 1));
        else if (auto* param = FindDictionaryObject<Orvak::SkinEngine::CParamObject>(objects, id, false))
        {
            const Orvak::DataModel::Objects::IConstParamInfo& info = param->GetInfo();
            // Within a few steps of the range's start, so that a parameter that sets a count (a collection's
            // own among them) asks for few items.
            const float range = info.GetMax() - info.GetMin();
            const float span = range > 0.0f ? std::min(range, static_cast<float>(kMaxCountSet)) : 0.0f;
            const float values[] = {info.GetMin(), info.GetMin() + span, info.GetDefault(),
                                    info.GetMin() + span * static_cast<float>(value) / 255.0f};
            param->SetValue(values[(value >> 2) % 4]);
        }
    }
}

// A window that a skin was loaded into goes, with every timer the skin started.
void Close(CGUISkinWindow& skin)
{
    skin.DestroySystemObject();
    Require(!skin.IsLoaded());
    Require(skin.GetTimerSerializer().GetTimersCount() == 0);
}

bool Load(CGUISkinWindow& skin, SFixture& fixture, const std::string& path)
{
    if (skin.PreParse(path.c_str()) == nullptr)
        return false;
    const bool loaded = skin.Load(*fixture.parent, path.c_str(), true);
    Require(loaded == skin.IsLoaded());
    Require(loaded == (skin.GetNativeView() != nullptr));
    // Posted work, due timers and a display pass: the skin draws.
    Platform::AppKit::Driver::Pump();
    return loaded;
}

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
    const auto* end = static_cast<const uint8_t*>(std::memchr(data, 0, size));
    const size_t skinSize = end != nullptr ? static_cast<size_t>(end - data) : size;
    const bool ownBytes = end != nullptr && skinSize + 1 < size;
    CChangeBytes bytes(ownBytes ? end + 1 : data, ownBytes ? size - skinSize - 1 : size);
    std::ofstream(fixture.skinPath, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(skinSize));
    {
        CGUISkinWindow skin;
        skin.SetReportParsingLog(false);
        if (Load(skin, fixture, fixture.skinPath))
        {
            // A change the refresh runs after, or one that comes before the refresh of the last.
            const int rounds = 1 + bytes.Next() % kMaxRounds;
            for (int round = 0; round < rounds; ++round)
            {
                ChangeObjects(skin, bytes);
                Pass(fixture, (bytes.Next() % 3) * kRefreshNs / 2);
            }
            for (int refresh = 0; refresh < 2; ++refresh)
                Pass(fixture, kRefreshNs);
            // Another skin in its place, or the same one again with the state the changes left.
            const bool same = bytes.Next() % 2 == 0;
            skin.DestroySystemObject();
            Require(skin.GetTimerSerializer().GetTimersCount() == 0);
            Load(skin, fixture, same ? fixture.skinPath : fixture.otherPath);
            for (int refresh = 0; refresh < 2; ++refresh)
                Pass(fixture, kRefreshNs);
        }
        Close(skin);
    }
    Platform::AppKit::Driver::Pump();
    return 0;
}
