#pragma once

#include "Orvak/Core/C2DSize.h"
#include "Orvak/Core/TCommand.h"
#include "Platform/Carbon/QuickDraw.h"
#include "Platform/Runtime/Runtime.h"

#include <memory>

class CProcess;

namespace Orvak::Audio::Plugin
{
class IPluginGUI;
}

namespace OrvakExt::RTASPlugin
{
class CRTASEffectProcess;
class CMyRTASWindow;

// Shows an instance's editor for the host: the editor opens in a window of ours kept just above the
// host's plug-in window (a child of it, placed over the port the host gives), follows the editor's
// size, telling the host with a resize token, and its opacity, and closes when the host takes the
// port away. Before any port, asking the view's size opens the editor in a blank view, so that it
// knows its size. The host's window record is held (CFRetain) while we wrap it, and given back with
// the wrapper. Everything here runs on the host's main thread.
class CRTASPluginViewHelper
{
public:
    // The editor and the process are not owned; both outlive the helper.
    CRTASPluginViewHelper(Orvak::Audio::Plugin::IPluginGUI* gui, CRTASEffectProcess* process);
    // Closes the editor when it is open, and lets go of our window and the host's.
    virtual ~CRTASPluginViewHelper();
    CRTASPluginViewHelper(const CRTASPluginViewHelper&) = delete;
    CRTASPluginViewHelper& operator=(const CRTASPluginViewHelper&) = delete;

    // A port opens (or moves) the editor over it in the port's window; a port without a window
    // changes nothing; null closes the editor and our window.
    void SetViewPort(GrafPtr port);
    // (0, 0, height, width) of the editor, each side within 0..32767.
    void GetViewRect(Rect* rect);

    void OnGUISizeChanged();
    void OnGUIOpacityChanged();

    [[nodiscard]] bool IsGUIOpen() const { return m_guiOpen; }
    // Our window, made by the first SetViewPort; null before.
    [[nodiscard]] CMyRTASWindow* GetWindow() const { return m_window.get(); }
    // The host's window as the kit wraps it; null while there is no port.
    [[nodiscard]] Platform::Runtime::Object* GetHostWindow() const { return m_hostWindow; }

private:
    void ReleaseHostWindow();
    void ApplyOpacity();

    Orvak::Core::TCommand<CRTASPluginViewHelper> m_sizeChangedCommand;
    Orvak::Audio::Plugin::IPluginGUI* m_gui;
    CRTASEffectProcess* m_process;
    Platform::Runtime::Object* m_blankView = nullptr;
    std::unique_ptr<CMyRTASWindow> m_window;
    Platform::Runtime::Object* m_hostWindow = nullptr;
    // The record the wrapper stands for, retained with it.
    WindowRef m_hostWindowRef = nullptr;
    Orvak::Core::C2DSize m_guiSize;
    Orvak::Core::TCommand<CRTASPluginViewHelper> m_opacityCommand;
    bool m_guiOpen = false;
};

// Tells the host that the instance's view changed its size: the 'SETV' 'WNRS' token for the
// instance's name.
void NotifyHostWindowResized(CProcess* process);
} // namespace OrvakExt::RTASPlugin
