#pragma once

#include "Orvak/Core/CCharString.h"
#include "Orvak/Core/CEventProvider.h"
#include "Orvak/DataModel/Objects/IParamValueToText.h"

namespace Orvak::DataModel::Objects
{
// The default formatter of every parameter description: a template whose "{value}" token becomes
// the number printed with a printf-style format, optionally rounded to significant digits and
// scaled to an SI prefix (k, M, m, and the micro sign as the single byte 0xB5 ...).
//
// In the template "{{" stands for "{", an unknown token is kept as written and a "{" that is never
// closed is kept with the rest of the template. The printed number is at most 511 characters.
//
// Formats come from skins and model files, so a format is used only when it holds exactly one
// floating-point conversion (f, F, e, E, g, G, a, A, with flags, width and precision of at most
// three digits each, and an optional "l") besides "%%"; any other format prints the number with
// "%.2f" instead. The setters notify the changed event only on a real change.
class CParamValueToText : public virtual IParamValueToText
{
public:
    // A null format or template is taken as "". Rounding starts off.
    CParamValueToText(const char* format, bool valueSuffix, const char* content);
    // Copies the settings; the copy starts with no listeners.
    CParamValueToText(const CParamValueToText& source);
    CParamValueToText& operator=(const CParamValueToText&) = delete;
    ~CParamValueToText() override;

    void GetText(float value, char** out) const override;
    [[nodiscard]] IParamValueToText* Clone() const override;

    Core::IEventProvider& GetChangedEventProvider();
    // Any count <= 0 turns rounding off.
    void SetSignificantDigits(int digits);
    void SetValueSuffix(bool valueSuffix);
    // A null text is taken as "".
    void SetFormat(const char* format);
    // The template. A null text is taken as "".
    void SetContent(const char* content);

    // True when the format may be given to the C library's formatting with one double, as above.
    [[nodiscard]] static bool IsValidNumberFormat(const char* format);

protected:
    // Appends the replacement of a known token (braces included in `token`, which is not
    // NUL-terminated) and answers true; answers false for a token to be kept as written.
    virtual bool AppendToken(const char* token, int length, float value, Core::CCharString& out) const;
    // The number as the format, rounding and SI prefix settings print it.
    void AppendNumber(float value, Core::CCharString& out) const;
    void NotifyChanged();

    [[nodiscard]] static bool IsToken(const char* token, int length, const char* name);

private:
    Core::CCharString m_content;
    Core::CCharString m_format;
    bool m_valueSuffix;
    Core::CEventProvider m_changed;
    int m_significantDigits;
    // Whether m_format passed IsValidNumberFormat, checked once per change rather than per text.
    bool m_formatUsable;
};
} // namespace Orvak::DataModel::Objects
