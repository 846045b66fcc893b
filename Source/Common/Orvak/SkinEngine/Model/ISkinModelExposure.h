#pragma once

namespace Orvak::SkinEngine
{
// The identifiers that skins and models asked a model for, exactly or as patterns where "*" stands for
// any run of characters. The masks say which of an object and its sub-objects are wanted, with the bits
// of the model's add operations: 1 the object, 2 its descriptions, 4 ".default", 8 ".min", 16 ".max".
class ISkinModelExposure
{
public:
    // Records an identifier, or a pattern when it holds a "*"; null is the empty identifier.
    virtual void AddName(const char* id) = 0;
    [[nodiscard]] virtual int GetMask(const char* id) const = 0;
    [[nodiscard]] virtual bool IsRequired(const char* id) const = 0;
    // 1 the curve, 2 an axis description (".x_info" or ".y_info").
    [[nodiscard]] virtual int GetCurveInfoMask(const char* id) const = 0;
    // 1 the surface, 2 an axis description (".x_info", ".y_info" or ".z_info").
    [[nodiscard]] virtual int GetSurfaceInfoMask(const char* id) const = 0;
    // Whether the identifier was recorded or matches a recorded pattern (case-sensitive).
    [[nodiscard]] virtual bool Matches(const char* id) const = 0;
    virtual ~ISkinModelExposure() = default;
};
} // namespace Orvak::SkinEngine
