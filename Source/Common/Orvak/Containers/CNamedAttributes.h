#pragma once

#include "Orvak/Containers/INamedAttributes.h"
#include "Orvak/Core/CCharString.h"
#include "Orvak/CoreUtilities/CCharEquals.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>

namespace Orvak::Containers
{
// The named-attribute set, with the typed readers that element handlers use and the substitution of
// variables (a name between two delimiters, "$" in skins) in attribute values.
class CNamedAttributes : public virtual INamedAttributes
{
public:
    // Three bytes, as colour attributes give them.
    struct SColor
    {
        uint8_t red = 0;
        uint8_t green = 0;
        uint8_t blue = 0;

        bool operator==(const SColor& other) const
        {
            return red == other.red && green == other.green && blue == other.blue;
        }
        bool operator!=(const SColor& other) const { return !(*this == other); }
    };

    CNamedAttributes();
    // Every (name, value) pair of the other set.
    explicit CNamedAttributes(const IConstNamedAttributes& other);
    CNamedAttributes(const CNamedAttributes& other);
    CNamedAttributes& operator=(const CNamedAttributes& other);
    ~CNamedAttributes() override;

    [[nodiscard]] const char* GetValue(const char* name) const override;
    [[nodiscard]] IConstValueIterator<const char*>* CreateNamesIterator() const override;
    [[nodiscard]] IConstValueIterator<const char*>* CreateValuesIterator() const override;
    void SetValue(const char* name, const char* value) override;
    void RemoveValue(const char* name) override;
    void Clear() override;

    // SetValue of every (name, value) pair of the other set.
    void SetValues(const IConstNamedAttributes& other);

    // Typed reads. None fails: an absent name, or a text that holds no value of the kind, gives the
    // default.
    //
    // The decimal integer at the start of the text (leading blanks and a sign allowed, the rest
    // ignored; beyond the int range it saturates).
    [[nodiscard]] static int GetIntValue(const IConstNamedAttributes& set, const char* name, int defaultValue);
    // The number at the start of the text as the C library reads it in the "C" locale.
    [[nodiscard]] static float GetFloatValue(const IConstNamedAttributes& set, const char* name,
                                             float defaultValue);
    // A text holding a '#' anywhere: the hexadecimal number from its second character on, as a 32-bit
    // strtoul reads it (saturating), gives red (bits 16-23), green (8-15) and blue (0-7); no digits
    // give black. A text without '#' gives the default.
    [[nodiscard]] static SColor GetColorValue(const IConstNamedAttributes& set, const char* name,
                                              const SColor& defaultValue);
    // The value taken as relative to the base folder (even when it starts with '/'), joined to it and
    // normalised: an array-new path the caller frees, or null when the name is absent.
    [[nodiscard]] static char* GetFilePathValue(const IConstNamedAttributes& set, const char* name,
                                                const char* baseFolder);
    // True when the value exists and equals the text byte for byte (a null text is the empty text).
    [[nodiscard]] static bool ValueEquals(const IConstNamedAttributes& set, const char* name, const char* text);

    // Replaces every reference to a variable that the set holds (its name between two delimiters,
    // the delimiters included) by the variable's value. A replaced reference's closing delimiter is
    // used up; any other pair stays as it is and its closing delimiter may open the next name.
    // Inserted values are not scanned again. True, with the text changed, only when something was
    // replaced.
    static bool ReplaceVariables(const IConstNamedAttributes& variables, Orvak::Core::CCharString& text,
                                 char delimiter);
    // ReplaceVariables in every value of the target, storing each changed value back under its name;
    // true when any value changed.
    static bool ReplaceVariablesInValues(const IConstNamedAttributes& variables, INamedAttributes& target,
                                         char delimiter);

private:
    struct SNameHash
    {
        size_t operator()(const char* name) const;
    };

    // The keys are array-new copies of the names, owned by the set.
    using CMap = std::unordered_map<const char*, Orvak::Core::CCharString, SNameHash, Orvak::CoreUtilities::CCharEquals>;

    CMap m_values;
};
} // namespace Orvak::Containers
