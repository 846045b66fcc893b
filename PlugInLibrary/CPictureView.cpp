/*
 * Draws pictures and icons taken from the plug-in's resource file. Picture views share cache
 * entries found by id, and a view holds one reference for each state it fills, returned when the
 * picture changes or the view goes. The first picture view makes the cache and the last one
 * deletes it once it is empty. Icon views bypass the cache, and each owns its icon.
 */
#include "PlugInLibrary/CPictureView.h"

#include "PlugInLibrary/CDAEError.h"
#include "PlugInLibrary/ViewDescription.h"
#include "Platform/Carbon/MemoryManager.h"
#include "Platform/Carbon/ResourceManager.h"

#include <algorithm>

namespace
{
CCachedPictureManager* g_pictureCache = nullptr;
int32_t g_pictureViews = 0;

// The resource detached from the plug-in's resource file, so that it outlives the file's use.
Handle LoadDetached(ResType type, int16_t id)
{
    // Get1Resource searches the current file only, so the plug-in's file is made current for the
    // lookup and the former one restored, found or not.
    const int16_t previous = CPlugInView::UseResourceFile();
    Handle resource = Get1Resource(type, id);
    // From here the handle belongs to the caller, which must dispose of it.
    if (resource != nullptr)
        DetachResource(resource);
    CPlugInView::RestoreResourceFile(previous);
    return resource;
}
} // namespace

CCachedPicture::~CCachedPicture()
{
    DisposeHandle(m_picture);
}

void CCachedPicture::Draw(const Rect* frame)
{
    if (m_picture != nullptr)
        DrawPicture(m_picture, frame);
}

void CCachedPicture::Load(int16_t id)
{
    DisposeHandle(m_picture);
    m_picture = nullptr;
    m_id = -1;
    m_picture = LoadDetached(Platform::Carbon::kPictureType, id);
    // The id is set only with a picture, so after a failed load Acquire does not find this entry
    // by that id.
    if (m_picture != nullptr)
        m_id = id;
}

CCachedPictureManager::~CCachedPictureManager()
{
    // Entries go whatever their count, so no view may still hold one; CPictureView deletes the
    // cache only when it is empty.
    for (CCachedPicture* picture : m_pictures)
        delete picture;
}

CCachedPicture* CCachedPictureManager::Acquire(int16_t id)
{
    auto found = std::find_if(m_pictures.begin(), m_pictures.end(),
                              [id](const CCachedPicture* picture) { return picture->m_id == id; });
    CCachedPicture* picture = nullptr;
    if (found != m_pictures.end())
    {
        picture = *found;
    }
    else
    {
        // The new entry has id -1 until the caller loads it; a second Acquire before that would
        // make another entry.
        picture = new CCachedPicture;
        m_pictures.push_back(picture);
    }
    ++picture->m_references;
    return picture;
}

void CCachedPictureManager::Release(CCachedPicture* picture)
{
    // A pointer that the cache does not hold is ignored without being read.
    auto found = std::find(m_pictures.begin(), m_pictures.end(), picture);
    if (found == m_pictures.end())
        return;
    if (picture->m_references > 0)
        --picture->m_references;
    if (picture->m_references == 0)
    {
        m_pictures.erase(found);
        delete picture;
    }
}

int32_t CCachedPictureManager::GetCount()
{
    return static_cast<int32_t>(m_pictures.size());
}

CCachedPictureManager* GetPictureCache()
{
    return g_pictureCache;
}

CPictureView::CPictureView()
{
    ++g_pictureViews;
    if (g_pictureCache == nullptr)
        g_pictureCache = new CCachedPictureManager;
}

CPictureView::~CPictureView()
{
    for (CCachedPicture*& picture : m_pictures)
    {
        if (picture != nullptr)
            g_pictureCache->Release(picture);
        picture = nullptr;
    }
    // Only with the last view: another may still acquire pictures from the cache.
    if (--g_pictureViews == 0 && g_pictureCache->GetCount() == 0)
    {
        delete g_pictureCache;
        g_pictureCache = nullptr;
    }
}

void CPictureView::SetPicture(int16_t state, int16_t id)
{
    RequireCondition(state >= 0 && state < kStateCount);
    CCachedPicture*& picture = m_pictures[state];
    // A new id takes its own entry: reloading the shared one would change every view that shows it.
    if (picture != nullptr && (id == -1 || picture->GetID() != id))
    {
        g_pictureCache->Release(picture);
        picture = nullptr;
    }
    if (id != -1 && picture == nullptr)
    {
        picture = g_pictureCache->Acquire(id);
        // An entry loaded by another view already has the id and is not read again. After a failed
        // load the id stays -1, so setting the same id once more makes a new attempt.
        if (picture->GetID() != id)
            picture->Load(id);
    }
    Invalidate();
}

int16_t CPictureView::GetPictureID(int16_t state)
{
    if (state < 0 || state >= kStateCount || m_pictures[state] == nullptr)
        return -1;
    return m_pictures[state]->GetID();
}

// Disabled is tested before hilited, and a state without a picture falls through: a disabled,
// hilited view lacking a disabled picture shows the clicked one. The result is null when the
// normal picture is missing too.
CCachedPicture* CPictureView::GetCurrentPicture()
{
    if (!IsEnabled() && m_pictures[kDisabled] != nullptr)
        return m_pictures[kDisabled];
    if (IsHilited() && m_pictures[kClicked] != nullptr)
        return m_pictures[kClicked];
    return m_pictures[kNormal];
}

void CPictureView::Configure(SViewDescription& description)
{
    CCustomView::Configure(description);
    for (const SViewToken* token = description.TakeAttributeList(); token != nullptr; token = token->next)
    {
        RequireCondition(token->kind == kViewTokenAttribute);
        int16_t state = 0;
        switch (token->value.number)
        {
        case kViewAttributeNormal: state = kNormal; break;
        case kViewAttributeClicked: state = kClicked; break;
        case kViewAttributeDisabled: state = kDisabled; break;
        default: RequireCondition(false);
        }
        // Steps from the keyword to its value; the loop's own step then reaches the next keyword.
        // A keyword without a value is refused.
        token = token->next;
        RequireNonNull(token);
        if (token->kind == kViewTokenInteger)
        {
            // Refuses an id that does not fit 16 bits: 40000 would turn into -25536.
            RequireCondition(token->value.number == static_cast<int16_t>(token->value.number));
            SetPicture(state, static_cast<int16_t>(token->value.number));
        }
        else
        {
            RequireCondition(token->kind == kViewTokenString);
        }
    }
}

void CPictureView::DrawContent(const Rect*)
{
    if (CCachedPicture* picture = GetCurrentPicture())
        picture->Draw(&m_frame);
}

void CPictureView::SetEnabled(bool enabled)
{
    // Compared before the base class stores the new state, or a change would never show.
    const bool changed = enabled != IsEnabled();
    CCustomView::SetEnabled(enabled);
    if (changed)
        Draw(nullptr);
}

CIconView::~CIconView()
{
    DisposeHandle(m_icon);
}

void CIconView::SetIconID(int32_t id)
{
    // An icon that failed to load is not tried again under the same id, since the id is kept
    // regardless.
    if (id == m_iconID)
        return;
    DisposeHandle(m_icon);
    m_icon = nullptr;
    m_iconID = id;
    // An id outside 16 bits, such as 40000, loads nothing, though GetIconID still reports it.
    if (id != -1 && id == static_cast<int16_t>(id))
        m_icon = LoadDetached(Platform::Carbon::kIconType, static_cast<int16_t>(id));
}

void CIconView::DrawContent(const Rect*)
{
    if (m_icon != nullptr)
        PlotIcon(&m_frame, m_icon);
}
