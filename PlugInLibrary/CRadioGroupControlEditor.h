#pragma once

#include "PlugInLibrary/CControlEditor.h"

// A group of items, its sub-views in order, item i standing for step i: clicking an item selects its
// step and the selected item shows hilited. With "EnableHighlight" the group outlines itself in the
// highlight colour while its control is highlighted.
class CRadioGroupControlEditor : public CControlEditor
{
public:
    // After the editor's list: strings only; "EnableHighlight" switches the outline on.
    void Configure(SViewDescription& description) override;
    void Track(EventRecord* event, bool fromPopUp) override;
    void ValueChanged() override;
    void InvalidateValue() override;
    [[nodiscard]] Point GetHotSpot() override;
    void DrawContent(const Rect* area) override;

    // The outline's colour for a highlight colour.
    [[nodiscard]] static RGBColor GetFrameColour(int16_t highlightColour);
    [[nodiscard]] CPlugInView* GetSelectedItem() const { return m_selected; }

private:
    [[nodiscard]] CPlugInView* GetItem(int32_t index) const;

    CPlugInView* m_selected = nullptr;
    bool m_frameHighlight = false;
    bool m_frameDrawn = false;
};
