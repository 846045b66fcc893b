#pragma once

#include "PlugInLibrary/CControlEditor.h"

// A round knob with a needle. Dragging sets the value from the mouse's angle around the centre: a
// cyclical dial spans the whole turn (straight up is 0), another spans 144 degrees either side of it.
class CDialControlEditor : public CControlEditor
{
public:
    virtual void EraseNeedle(Point inner, Point tip);
    virtual void DrawNeedle(Point inner, Point tip);

    // After the editor's list: a list of "reverse" and "cyclical", which may be empty.
    void Configure(SViewDescription& description) override;
    void Track(EventRecord* event, bool fromPopUp) override;
    void ValueChanged() override;
    void InvalidateValue() override;
    [[nodiscard]] Point GetHotSpot() override;
    void DrawContent(const Rect* area) override;
    void GetForeColor(RGBColor* colour) override;
    void Offset(int16_t dh, int16_t dv) override;

    // The value the mouse at `mouse` gives, from the value v before.
    [[nodiscard]] int32_t ComputeValue(Point mouse, int32_t v);
    // The needle's inner point and tip for a value.
    void ComputeNeedle(int32_t value, Point* inner, Point* tip);
    void SetCyclical(bool cyclical) { m_cyclical = cyclical; }
    void SetReverse(bool reverse) { m_reverse = reverse; }

private:
    bool m_cyclical = false;
    bool m_reverse = false;
    Point m_needleInner{0, 0};
    Point m_needleTip{0, 0};
};
