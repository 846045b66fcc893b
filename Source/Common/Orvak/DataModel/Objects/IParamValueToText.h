#pragma once

namespace Orvak::DataModel::Objects
{
// Turns a parameter value into the text shown by text fields, tooltips, viewers and string links.
class IParamValueToText
{
public:
    // Writes to *out a new NUL-terminated text, allocated with array-new, which the caller owns and
    // frees with array-delete; *out may be null for the empty text.
    virtual void GetText(float value, char** out) const = 0;
    // A new formatter equal to this one, owned by the caller.
    [[nodiscard]] virtual IParamValueToText* Clone() const = 0;
    virtual ~IParamValueToText() = default;
};
} // namespace Orvak::DataModel::Objects
