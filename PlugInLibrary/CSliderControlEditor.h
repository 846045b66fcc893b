#pragma once

#include "PlugInLibrary/CControlEditor.h"

// A groove with a knob that moves along the longer side: vertical when the view is narrower than it is
// high. The lowest value puts the knob at the bottom (or left), the highest at the top (or right);
// reverse swaps the ends. Command-dragging moves six times finer.
class CSliderControlEditor : public CControlEditor
{
public:
    virtual void GetKnobRect(Rect* knob);
    [[nodiscard]] virtual int32_t GetFineFactor();

    // After the editor's list: an empty list or "reverse" alone.
    void Configure(SViewDescription& description) override;
    // Makes the knob, a plate with grips across the slider.
    void BuildSubviews() override;
    void Track(EventRecord* event, bool fromPopUp) override;
    void ValueChanged() override;
    void InvalidateValue() override;
    [[nodiscard]] Point GetHotSpot() override;
    void DrawContent(const Rect* area) override;
    void DrawBackground(const Rect* area) override;

    [[nodiscard]] CCustomView* GetKnob() const { return m_knob; }
    void SetReverse(bool reverse) { m_reverse = reverse; }

    static constexpr OSType kKnobID = 0x4B6E6F62; // 'Knob'

private:
    [[nodiscard]] bool IsVertical() const;
    // The knob's length along the slider and the distance it can travel.
    void GetTravel(int32_t* knob, int32_t* travel) const;

    CCustomView* m_knob = nullptr;
    bool m_reverse = false;
    int16_t m_knobHeight = 0;
    int16_t m_knobWidth = 0;
};
