#pragma once

#include "Platform/Carbon/Windows.h"
#include "Platform/Runtime/Runtime.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Host
{
class CBundleInstance;

// The instance's editor as a host shows it: a plug-in window of the host's, titled with the product's
// name (a toolbox window made through the kit, the kit's window in its record), sized to the
// instance's view and given to it as the view's port; resized when the instance says its view
// changed; taken away (a null port) when closed. Main thread only, the thread that started the kit.
class CHostEditor
{
public:
    // The editor open; null with a message when the instance shows none (an empty view).
    static std::unique_ptr<CHostEditor> Open(CBundleInstance& instance, const std::string& title, std::string& error);
    // Takes the port away, then closes the host's window.
    ~CHostEditor();
    CHostEditor(const CHostEditor&) = delete;
    CHostEditor& operator=(const CHostEditor&) = delete;

    // Sizes the host's window to the view's new size, when the window can show it.
    void OnViewResized();
    // Why the host's window cannot show the view at its size now (its size and the window's limit);
    // empty while it can.
    [[nodiscard]] const std::string& GetSizeRefusal() const { return m_sizeRefusal; }
    // The editor's own window: the one whose parent is the host's; null for none.
    [[nodiscard]] Platform::Runtime::Object* FindEditorWindow() const;
    // The editor's drawing as PNG bytes, once every timer of the main loop has ticked since the
    // loop's tick mark `since`: on the audio's clock, those that have not tick now; on the real one,
    // the loop turns until they have (a second at most). Once the user closed the host's window, the
    // drawing kept then (KeepPictureAtClose). Empty when it has no window on screen, or while its view
    // is larger than the window can show (GetSizeRefusal says so).
    [[nodiscard]] std::vector<unsigned char> TakePicture(uint64_t since, bool audioClock) const;
    // Whether the host's window is still open (the user may close it).
    [[nodiscard]] bool IsOpen() const;
    // From now on the host's window, when the user closes it, keeps the editor's drawing as it stands
    // then: the view goes with the window, and TakePicture gives that drawing from then on.
    void KeepPictureAtClose() { m_keepsPictureAtClose = true; }

    [[nodiscard]] Platform::Runtime::Object* GetHostWindow() const { return m_native; }
    [[nodiscard]] int GetWidth() const { return m_width; }
    [[nodiscard]] int GetHeight() const { return m_height; }

private:
    explicit CHostEditor(CBundleInstance& instance) : m_instance(instance) {}
    // The view's size as the instance gives it; false when it has none.
    bool ReadViewSize(int& width, int& height) const;
    // Takes the port away from the instance, once.
    void TakeViewAway();
    // The host's window is closing (the user closed it): the view goes first, as a host takes its
    // plug-in's view away before closing the window that holds it.
    void OnHostWindowWillClose();
    static void HostWindowWillClose(Platform::Runtime::Object* self, Platform::Runtime::Selector,
                                    Platform::Runtime::Object* notification);

    CBundleInstance& m_instance;
    WindowRef m_window = nullptr;
    Platform::Runtime::Object* m_native = nullptr;
    // Whether the instance holds the host's port (its view is in the window).
    bool m_viewInWindow = false;
    // Hears the host's window closing.
    Platform::Runtime::Object* m_closeObserver = nullptr;
    bool m_keepsPictureAtClose = false;
    // Whether the user closed the host's window, and the editor's drawing then when it was kept.
    bool m_closed = false;
    std::vector<unsigned char> m_pictureAtClose;
    // The size the window shows.
    int m_width = 0;
    int m_height = 0;
    std::string m_sizeRefusal;
};
} // namespace Host
