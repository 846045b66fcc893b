#pragma once

#include "Orvak/GUI/Mac/CWindow.h"

namespace OrvakExt::RTASPlugin
{
// The borderless window of ours that carries the editor just above the host's plug-in window. It
// passes the keys typed in it back to the host's own window, so that the host's shortcuts keep
// working while the editor has the focus. Main thread only.
class CMyRTASWindow : public Orvak::GUI::CWindow
{
public:
    // The title that tells our window apart from the host's while the keys are passed back.
    static constexpr const char* kTitle = "__VLRCMyRTASWindow";

    CMyRTASWindow() = default;
    ~CMyRTASWindow() override = default;

    // A borderless, shadowless window kept out of the windows menu, just above the parent.
    bool CreateNativeWindow(Orvak::GUI::NativeObject* parentWindow) override;
    // A key-down goes, once per event, to the frontmost valid visible document window whose title
    // reads and is not ours: activated, with the event put back at the head of the queue. Other key
    // events are the window's own.
    void OnNativeKeyDown(Orvak::GUI::Private::COSXNativeNSEvent& event) override;

private:
    double m_lastKeyTimestamp = 0.0;
};
} // namespace OrvakExt::RTASPlugin
