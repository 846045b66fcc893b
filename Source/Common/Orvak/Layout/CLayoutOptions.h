#pragma once

#include "Orvak/Core/Align.h"
#include "Orvak/Core/CEventProvider.h"
#include "Orvak/Layout/ILayoutOptions.h"

namespace Orvak::Layout
{
// Options with the defaults of a new child: centered both ways, no position, no fractions, no flex.
class CLayoutOptions : public virtual ILayoutOptions
{
public:
    CLayoutOptions();
    // Copies the nine values; the copy starts without listeners.
    CLayoutOptions(const CLayoutOptions& other);
    CLayoutOptions& operator=(const CLayoutOptions&) = delete;
    ~CLayoutOptions() override;

    void SetVAlign(int align) override;
    void SetHAlign(int align) override;
    void SetHPosition(int position) override;
    void SetVPosition(int position) override;
    void SetWidth(float fraction) override;
    void SetHeight(float fraction) override;
    void SetFlex(float flex) override;
    [[nodiscard]] int GetVAlign() const override;
    [[nodiscard]] int GetHAlign() const override;
    [[nodiscard]] int GetHPosition() const override;
    [[nodiscard]] int GetVPosition() const override;
    [[nodiscard]] float GetWidth() const override;
    [[nodiscard]] float GetHeight() const override;
    [[nodiscard]] float GetFlex() const override;
    Core::IEventProvider& GetChangedEventProvider() override;

    // Whether an explicit position replaces the alignment.
    [[nodiscard]] bool IsHPositionSet() const;
    [[nodiscard]] bool IsVPositionSet() const;
    // Whether the group sizes the child along that axis (a fraction of 0 or more).
    [[nodiscard]] bool IsWidthSet() const;
    [[nodiscard]] bool IsHeightSet() const;

private:
    void SetAlign(int& field, int align);
    void SetPosition(int& field, bool& set, int position);
    void SetFraction(float& field, float value);

    int m_hAlign = Core::Align::kHCenter;
    int m_vAlign = Core::Align::kVCenter;
    int m_hPosition = 0;
    int m_vPosition = 0;
    bool m_hPositionSet = false;
    bool m_vPositionSet = false;
    float m_width = -1.0f;
    float m_height = -1.0f;
    float m_flex = 0.0f;
    Core::CEventProvider m_changedEvent;
};
} // namespace Orvak::Layout
