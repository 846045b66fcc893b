#pragma once

#include "PlugInLibrary/CCustomView.h"

#include <vector>

// A 'PICT' resource shared by every view that shows it.
class CCachedPicture
{
public:
    CCachedPicture() = default;
    CCachedPicture(const CCachedPicture&) = delete;
    CCachedPicture& operator=(const CCachedPicture&) = delete;
    virtual ~CCachedPicture();

    virtual void Draw(const Rect* frame);
    // Replaces the picture with the 'PICT' resource of the plug-in's resource file; without one the
    // entry holds no picture and the id -1.
    void Load(int16_t id);
    [[nodiscard]] int16_t GetID() const { return m_id; }
    [[nodiscard]] int16_t GetReferences() const { return m_references; }
    [[nodiscard]] bool IsLoaded() const { return m_picture != nullptr; }

private:
    friend class CCachedPictureManager;

    PicHandle m_picture = nullptr;
    int16_t m_id = -1;
    int16_t m_references = 0;
};

// The process-wide cache of pictures, counted by reference.
class CCachedPictureManager
{
public:
    CCachedPictureManager() = default;
    CCachedPictureManager(const CCachedPictureManager&) = delete;
    CCachedPictureManager& operator=(const CCachedPictureManager&) = delete;
    virtual ~CCachedPictureManager();

    // The entry of that id, or a new one not yet loaded; its count grows by one.
    [[nodiscard]] virtual CCachedPicture* Acquire(int16_t id);
    // Drops one reference; the last deletes the entry.
    virtual void Release(CCachedPicture* picture);
    [[nodiscard]] virtual int32_t GetCount();

private:
    std::vector<CCachedPicture*> m_pictures;
};

// The cache, while picture views exist.
[[nodiscard]] CCachedPictureManager* GetPictureCache();

// A picture that follows the view's state: normal, clicked (while hilited) and disabled.
class CPictureView : public CCustomView
{
public:
    enum : int16_t
    {
        kNormal = 0,
        kClicked = 1,
        kDisabled = 2,
        kStateCount = 3,
    };

    CPictureView();
    ~CPictureView() override;

    // Id -1 releases the state's picture. Throws CDAEError -7400 for a state outside 0 to 2.
    virtual void SetPicture(int16_t state, int16_t id);
    [[nodiscard]] virtual int16_t GetPictureID(int16_t state);
    [[nodiscard]] virtual CCachedPicture* GetCurrentPicture();

    // After the custom view's list: pairs of a state keyword and a 'PICT' id (or a string, ignored).
    void Configure(SViewDescription& description) override;
    void DrawContent(const Rect* area) override;
    void SetEnabled(bool enabled) override;

private:
    CCachedPicture* m_pictures[kStateCount] = {nullptr, nullptr, nullptr};
};

// An 'ICON' resource drawn in the view's frame.
class CIconView : public CCustomView
{
public:
    ~CIconView() override;

    // Loads the icon from the plug-in's resources; -1 for none.
    void SetIconID(int32_t id);
    [[nodiscard]] int32_t GetIconID() const { return m_iconID; }
    void DrawContent(const Rect* area) override;

private:
    int32_t m_iconID = -1;
    Handle m_icon = nullptr;
};
