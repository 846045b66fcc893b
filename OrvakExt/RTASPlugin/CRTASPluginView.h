#pragma once

#include "PlugInLibrary/CCustomView.h"

namespace Orvak::Audio::Plugin
{
class IPluginGUI;
}

namespace OrvakExt::RTASPlugin
{
// The view the host library hands the host: a place in the host's window that draws nothing, the
// editor being the window of ours above it.
class CRTASPluginView : public CCustomView
{
public:
    // The editor is not owned; it may be null.
    explicit CRTASPluginView(Orvak::Audio::Plugin::IPluginGUI* gui) : m_gui(gui) {}
    ~CRTASPluginView() override = default;

    void DrawBackground(const Rect*) override {}
    [[nodiscard]] Orvak::Audio::Plugin::IPluginGUI* GetGUI() const { return m_gui; }

private:
    Orvak::Audio::Plugin::IPluginGUI* m_gui;
};
} // namespace OrvakExt::RTASPlugin
