/*
 * Owns the graphic resources of an instance and frees them with it, while fonts come from the font
 * manager's own shared instance.
 */
#include "Orvak/GUI/CResourcesManager.h"

#include "Orvak/Graphics/CFontManager.h"
#include "Orvak/Graphics/CGraphicResourcesManager.h"

namespace Orvak::GUI
{
CResourcesManager& CResourcesManager::GetInstance()
{
    static CResourcesManager instance;
    return instance;
}

Graphics::CFontManager& CResourcesManager::GetFontManager() { return Graphics::CFontManager::GetInstance(); }

CResourcesManager::CResourcesManager() : m_graphicResources(new Graphics::CGraphicResourcesManager()) {}

CResourcesManager::~CResourcesManager()
{
    // The purge needs the manager alive, so it precedes the delete.
    ReleaseResources(true);
    delete m_graphicResources;
}

void CResourcesManager::ReleaseResources(bool all) { m_graphicResources->Purge(all); }
} // namespace Orvak::GUI
