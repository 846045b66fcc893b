#pragma once

#include "Orvak/SkinEngine/UI/CSkinUIElementsHandler.h"

namespace Orvak::Containers
{
class IConstNamedAttributes;
}

namespace Orvak::SkinEngine
{
class ISkinWindow;

// Turns a skin file into a skin in two passes over the window's parser: the pre-parse only declares,
// in the skin's model, every object name the skin refers to; the full parse builds the skin. It owns
// the elements handler and handles the root element SKIN itself.
//
// Runs on the window's thread; the log, parser and window are not owned and outlive it.
class CSkinUIFactory
{
public:
    CSkinUIFactory(CoreUtilities::CMemMessageLog* log, CSkinParser* parser, ISkinWindow* window,
                   GUI::CResourcesManager* resourcesManager);
    CSkinUIFactory(const CSkinUIFactory&) = delete;
    CSkinUIFactory& operator=(const CSkinUIFactory&) = delete;
    ~CSkinUIFactory();

    // A success is used by the next Parse of the same file.
    bool PreParse(const char* path);
    // Pre-parses first unless a pre-parse is pending; logs the failure of either pass.
    bool Parse(const char* path);
    // The handler back at its starting state.
    void Reset();
    // SKIN, then every element of the full parse.
    void RegisterSkinElements();

    bool OnSkinOpen(const Containers::IConstNamedAttributes& attributes);
    bool OnSkinClose();

    [[nodiscard]] CSkinUIElementsHandler& GetElementsHandler() { return m_handler; }

private:
    void LogInfo(const char* text);

    CoreUtilities::CMemMessageLog* m_log;
    CSkinParser* m_parser;
    bool m_preParsed = false;
    ISkinWindow* m_window;
    bool m_lightMode = false;
    CSkinUIElementsHandler m_handler;
};
} // namespace Orvak::SkinEngine
