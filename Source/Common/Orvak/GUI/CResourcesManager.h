#pragma once

namespace Orvak::Graphics
{
class CFontManager;
class CGraphicResourcesManager;
} // namespace Orvak::Graphics

namespace Orvak::GUI
{
// The process-wide holder of the GUI's shared images, masks and fonts.
class CResourcesManager
{
public:
    // Made on first use, from any thread; destroyed at process exit.
    static CResourcesManager& GetInstance();
    [[nodiscard]] static Graphics::CFontManager& GetFontManager();

    CResourcesManager();
    CResourcesManager(const CResourcesManager&) = delete;
    CResourcesManager& operator=(const CResourcesManager&) = delete;
    virtual ~CResourcesManager();

    [[nodiscard]] Graphics::CGraphicResourcesManager& GetGraphicResourcesManager() { return *m_graphicResources; }
    // Drops the resources nobody uses any more, or all of them.
    void ReleaseResources(bool all);

private:
    Graphics::CGraphicResourcesManager* m_graphicResources;
};
} // namespace Orvak::GUI
