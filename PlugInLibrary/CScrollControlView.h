#pragma once

#include "PlugInLibrary/CControlView.h"

class CItemListView;

// A control view whose value scrolls an item list along one axis: the lowest value shows the start
// of the content, the highest its end. Its steps are the content's pages.
class CScrollControlView : public CControlView
{
public:
    enum : int16_t
    {
        kHorizontal = 1,
        kVertical = 2,
    };

    // The list it scrolls forgets it.
    ~CScrollControlView() override;

    // Binds the list (null unbinds) and takes the value from where its content stands. Throws
    // CDAEError -7400 when the content starts past the list's edge.
    virtual void Bind(CItemListView* list, int16_t orientation);
    [[nodiscard]] virtual int32_t GetPageCount();

    [[nodiscard]] int32_t GetNumSteps() override;
    // Stores the value and scrolls the list to the place it designates.
    void SetValue(int32_t value) override;

    [[nodiscard]] CItemListView* GetScrolledView() const { return m_list; }
    [[nodiscard]] int16_t GetOrientation() const { return m_orientation; }

private:
    // Along the axis: the list's start and extent, the content's start and extent.
    bool GetExtents(int32_t* frameStart, int32_t* visible, int32_t* contentStart, int32_t* content);

    CItemListView* m_list = nullptr;
    int16_t m_orientation = 0;
    int32_t m_pageCount = 0;
};
