#pragma once

namespace Orvak::Graphics
{
// A font described independently of the platform: face name, width, height (pixels), rendering
// quality (0 default, 1 anti-aliased, 2 sub-pixel, 3 not anti-aliased), weight (400 normal, 700
// bold), italic, underline, strike-out and escapement (degrees).
class IFontDescription
{
public:
    virtual void SetFaceName(const char* name) = 0;
    [[nodiscard]] virtual const char* GetFaceName() const = 0;
    virtual void SetWidth(int width) = 0;
    [[nodiscard]] virtual int GetWidth() const = 0;
    virtual void SetHeight(int height) = 0;
    [[nodiscard]] virtual int GetHeight() const = 0;
    virtual void SetQuality(int quality) = 0;
    [[nodiscard]] virtual int GetQuality() const = 0;
    virtual void SetWeight(int weight) = 0;
    [[nodiscard]] virtual int GetWeight() const = 0;
    virtual void SetItalic(bool italic) = 0;
    [[nodiscard]] virtual bool IsItalic() const = 0;
    virtual void SetUnderline(bool underline) = 0;
    [[nodiscard]] virtual bool IsUnderline() const = 0;
    virtual void SetStrikeOut(bool strikeOut) = 0;
    [[nodiscard]] virtual bool IsStrikeOut() const = 0;
    virtual void SetEscapement(float degrees) = 0;
    [[nodiscard]] virtual float GetEscapement() const = 0;
    virtual ~IFontDescription() = default;
};
} // namespace Orvak::Graphics
