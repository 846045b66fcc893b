#pragma once

#include "Orvak/DataModel/Objects/IParamValueToText.h"

#include <memory>
#include <string>

namespace OrvakTest
{
// The text a formatter gives for a value; "" for a null text.
inline std::string TextOf(const Orvak::DataModel::Objects::IParamValueToText& formatter, float value)
{
    char* text = nullptr;
    formatter.GetText(value, &text);
    const std::unique_ptr<char[]> owned(text);
    return text ? std::string(text) : std::string();
}

// A formatter that counts its live instances and shows a fixed text, so that tests can see who
// owns, clones and deletes formatters.
class CCountingValueToText : public Orvak::DataModel::Objects::IParamValueToText
{
public:
    explicit CCountingValueToText(const char* text) : m_text(text) { ++s_live; }
    CCountingValueToText(const CCountingValueToText& source) : IParamValueToText(), m_text(source.m_text) { ++s_live; }
    ~CCountingValueToText() override { --s_live; }

    void GetText(float, char** out) const override
    {
        *out = new char[m_text.size() + 1];
        m_text.copy(*out, m_text.size());
        (*out)[m_text.size()] = '\0';
    }
    [[nodiscard]] IParamValueToText* Clone() const override { return new CCountingValueToText(*this); }

    static int LiveCount() { return s_live; }

private:
    std::string m_text;
    static inline int s_live = 0;
};
} // namespace OrvakTest
