#pragma once

#include "GUI/Mac/NativeTestSupport.h"
#include "SkinEngine/Parser/SkinParserTestSupport.h"
#include "Support/Patience.h"

#include "Orvak/Core/CEventProvider.h"
#include "Orvak/Core/ICapture.h"
#include "Orvak/GUI/Mac/CWidget.h"
#include "Orvak/Serialization/IHistoryManager.h"
#include "Orvak/SkinEngine/Parser/ReportParsingLog.h"
#include "Orvak/SkinEngine/UI/CGUISkinWindow.h"
#include "Orvak/SkinEngine/UI/ISkinUIElementsExtension.h"
#include "Platform/Foundation/MonotonicClock.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace OrvakTest
{
// A custom-drawn widget that notes in a shared log when it is created ("A") and placed above another
// ("B>A").
class CSkinTestWidget : public Orvak::GUI::CCustomWidget
{
public:
    CSkinTestWidget(std::string name, std::vector<std::string>& log) : m_name(std::move(name)), m_log(log) {}
    bool CreateNativeView(Orvak::GUI::IWidget& parent) override;
    void PlaceAbove(Orvak::GUI::IWidget& sibling) override;
    [[nodiscard]] const std::string& Name() const { return m_name; }

private:
    std::string m_name;
    std::vector<std::string>& m_log;
};

// A control the test takes hold of and lets go.
class CFakeCapture : public Orvak::Core::ICapture
{
public:
    Orvak::Core::IEventProvider& GetCaptureEventProvider() override { return m_captured; }
    Orvak::Core::IEventProvider& GetReleaseEventProvider() override { return m_released; }
    [[nodiscard]] bool IsCaptured() const override { return m_held; }
    void Capture() override;
    void Release() override;

private:
    bool m_held = false;
    Orvak::Core::CEventProvider m_captured;
    Orvak::Core::CEventProvider m_released;
};

class CFakeHistory : public Orvak::Serialization::IHistoryManager
{
public:
    bool CanRedo() override { return false; }
    bool CanUndo() override { return records > 0; }
    void Redo() override {}
    void Undo() override {}
    void Record() override { ++records; }
    void UpdateCurrentState() override {}
    void Clear() override { records = 0; }
    Orvak::Core::IEventProvider& GetCanRedoChangedEventProvider() override { return m_canRedo; }
    Orvak::Core::IEventProvider& GetCanUndoChangedEventProvider() override { return m_canUndo; }

    int records = 0;

private:
    Orvak::Core::CEventProvider m_canRedo;
    Orvak::Core::CEventProvider m_canUndo;
};

// Notes the titles of the parse reports instead of showing them.
class CRecordingPresenter : public Orvak::SkinEngine::IParsingReportPresenter
{
public:
    void ShowErrorMessageBox(Orvak::GUI::IWidget*, const char* text, const char* title) override { Note(text, title); }
    void ShowWarningMessageBox(Orvak::GUI::IWidget*, const char* text, const char* title) override { Note(text, title); }
    void ShowInfoMessageBox(Orvak::GUI::IWidget*, const char* text, const char* title) override { Note(text, title); }

    std::vector<std::string> titles;
    std::vector<std::string> texts;

private:
    void Note(const char* text, const char* title)
    {
        titles.emplace_back(title);
        texts.emplace_back(text);
    }
};

// The test skins' elements, standing in for the widget elements still to come:
//   IMAGE name="A" [fail="true"]: a CSkinTestWidget opened in the current parent, closed as widgets are;
//   HOLD name="h": adds the capture named h (see Capture) to the skin data of the handler reading it.
// Elements registered with Also run the given open, with the close the handler gives that name.
class CTestElements : public Orvak::SkinEngine::ISkinUIElementsExtension
{
public:
    using Open = std::function<bool(Orvak::SkinEngine::CSkinUIElementsHandler&,
                                    const Orvak::Containers::IConstNamedAttributes&)>;

    void RegisterElements(Orvak::SkinEngine::CSkinUIElementsHandler& handler) override;
    void Also(const std::string& element, Open open) { m_more.emplace_back(element, std::move(open)); }
    CFakeCapture& Capture(const std::string& name) { return m_captures[name]; }

    // Widget creations and placements, in order.
    std::vector<std::string> log;

private:
    std::map<std::string, CFakeCapture> m_captures;
    std::vector<std::pair<std::string, Open>> m_more;
};

// A skin window in a native window of the stand-in platform, on a clock that only the test moves, with
// the test elements and recorded parse reports.
class SkinWindowTest : public CNativeTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the skin and loads it as the owner does: destroy the view, pre-parse, load.
    bool LoadSkin(const std::string& name, const std::string& text);
    bool LoadSkin(const std::string& text) { return LoadSkin("skin.xml", text); }
    // One turn of the window thread's run loop.
    void Turn();
    // Moves the clock on, then turns the loop.
    void Advance(int ms);
    // The persistent parameter of the loaded skin.
    Orvak::SkinEngine::CParamObject& Param(const char* id);

    Platform::Foundation::CManualClock m_clock{1000 * kNsPerMs};
    Platform::Foundation::CScopedClockSource m_scopedClock{m_clock};
    Orvak::SkinEngine::Testing::CTempFolder m_folder;
    CRecordingPresenter m_presenter;
    CTestElements m_elements;
    NativeObject* m_hostWindow = nullptr;
    std::unique_ptr<Orvak::GUI::CIsolationWidget> m_parent;
    std::unique_ptr<Orvak::SkinEngine::CGUISkinWindow> m_window;
};

// A skin with one tracked persistent parameter "p" (0 to 10) and the given elements.
std::string SkinWithParam(const std::string& elements, const std::string& skinAttributes = "");

// The layout's and the light widgets' work so far, in the units they count it: the cells the layout
// visited and the siblings the light widgets walked.
uint64_t LayoutWork();
} // namespace OrvakTest
