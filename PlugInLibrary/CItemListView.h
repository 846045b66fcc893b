#pragma once

#include "PlugInLibrary/CCustomView.h"

class CScrollControlView;
struct SDialogItem;

// The views of a 'DITL' item list: standard items become buttons, check boxes, radio buttons,
// resource controls, static texts, icons and pictures; control and text items whose text is a view
// description become the described view. An item inside another item's rectangle becomes its
// sub-view. Scroll control views may scroll the content horizontally and vertically.
class CItemListView : public CCustomView
{
public:
    // Lets its scroll controls go.
    ~CItemListView() override;

    // Moves the content by (dh, dv) and draws what that uncovers.
    virtual void Scroll(int16_t dh, int16_t dv);
    // The union of the direct sub-views' frames; all zero without any.
    virtual void GetContentBounds(Rect* bounds);

    // After the custom view's list: the 'DITL' id, optionally followed by the horizontal and the
    // vertical scroll control ids.
    void Configure(SViewDescription& description) override;
    // Throws CDAEError -7053 without the 'DITL' resource, -7400 for a damaged one (nothing is built).
    void BuildSubviews() override;
    void Connect() override;
    void Disconnect() override;
    void DrawTree(const Rect* area) override;

    // A scroll control that goes away is forgotten.
    void ForgetScrollControl(const CScrollControlView* control);
    void SetItemListID(int16_t id) { m_itemListID = id; }
    [[nodiscard]] int16_t GetItemListID() const { return m_itemListID; }

protected:
    // The view for one item of the list, not yet added.
    [[nodiscard]] virtual CPlugInView* CreateItem(const SDialogItem& item);

    int16_t m_itemListID = -1;
    OSType m_horizontalScrollID = kNoID;
    OSType m_verticalScrollID = kNoID;
    CScrollControlView* m_horizontalScroll = nullptr;
    CScrollControlView* m_verticalScroll = nullptr;
};

// The generic editor's view: the size and item list of a 'DLOG' resource and a background pattern.
class CDialogView : public CItemListView
{
public:
    ~CDialogView() override;

    [[nodiscard]] int16_t GetDialogID() const { return m_dialogID; }
    void SetDialogID(int16_t id) { m_dialogID = id; }
    [[nodiscard]] int16_t GetPatternID() const { return m_patternID; }
    void SetPatternID(int16_t id) { m_patternID = id; }

    // Loads the background pattern with the first port.
    void SetPort(GrafPtr port) override;
    [[nodiscard]] PixPatHandle GetBackPattern() override;
    // Throws CDAEError -7053 without the 'DLOG' resource, -7400 for one too short.
    void BuildSubviews() override;

private:
    int16_t m_dialogID = 1;
    int16_t m_patternID = 1000;
    PixPatHandle m_pattern = nullptr;
};
