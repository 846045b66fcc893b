#pragma once

#include "Orvak/Core/CCharString.h"
#include "Orvak/Core/CEventProvider.h"
#include "Orvak/Graphics/IFontDescription.h"

namespace Orvak::Graphics
{
// A font description with a changed event. Setters store and fire the event only when the value
// differs (face names compared as text; an escapement neither less nor greater than the stored one,
// NaN included, is no change).
class CFontDescription : public virtual IFontDescription
{
public:
    // Face "", width 0, height 0, quality 1, weight 400, no italic, underline or strike-out,
    // escapement 0.
    CFontDescription();
    // The defaults, then Assign.
    explicit CFontDescription(const IFontDescription& other);
    // All fields copied, no event; the new description has no listeners.
    CFontDescription(const CFontDescription& other);
    CFontDescription& operator=(const CFontDescription&) = delete;
    ~CFontDescription() override;

    void SetFaceName(const char* name) override;
    [[nodiscard]] const char* GetFaceName() const override;
    void SetWidth(int width) override;
    [[nodiscard]] int GetWidth() const override;
    void SetHeight(int height) override;
    [[nodiscard]] int GetHeight() const override;
    void SetQuality(int quality) override;
    [[nodiscard]] int GetQuality() const override;
    void SetWeight(int weight) override;
    [[nodiscard]] int GetWeight() const override;
    void SetItalic(bool italic) override;
    [[nodiscard]] bool IsItalic() const override;
    void SetUnderline(bool underline) override;
    [[nodiscard]] bool IsUnderline() const override;
    void SetStrikeOut(bool strikeOut) override;
    [[nodiscard]] bool IsStrikeOut() const override;
    void SetEscapement(float degrees) override;
    [[nodiscard]] float GetEscapement() const override;

    // Makes all nine fields equal to the other's and fires the changed event once, when anything
    // differed; an equal description fires nothing.
    virtual void Assign(const IFontDescription& other);
    virtual void Assign(const CFontDescription& other);

    [[nodiscard]] Core::IEventProvider& GetChangedEvent() { return m_changed; }

private:
    // Stores the value; true when it differed.
    template <class T>
    bool Store(T& field, const T& value);

    Core::CCharString m_faceName;
    int m_width = 0;
    int m_height = 0;
    int m_quality = 1;
    int m_weight = 400;
    bool m_italic = false;
    bool m_underline = false;
    bool m_strikeOut = false;
    float m_escapement = 0.0f;
    Core::CEventProvider m_changed;
};
} // namespace Orvak::Graphics
