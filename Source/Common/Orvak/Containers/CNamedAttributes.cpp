/*
 * Keeps named texts in a hash map and reads numbers, colours and paths out of such sets. The map's
 * keys are heap copies of the names that this class frees by hand, while the values free
 * themselves. Copying and assignment go through SetValues into SetValue, the one place where
 * entries are added. The typed readers work on whatever set they are given, through GetValue.
 * ReplaceVariables expands delimited names in one text, and ReplaceVariablesInValues applies it to
 * a whole set.
 */
#include "Orvak/Containers/CNamedAttributes.h"

#include "Orvak/Containers/TStdConstValueIterator.h"
#include "Orvak/Containers/TStdPairFirstValueAccess.h"
#include "Orvak/System/CFilePath.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

namespace Orvak::Containers
{
using Orvak::Core::CCharString;

namespace
{
// The copy includes the terminator and must be released with delete[], as RemoveValue and Clear
// do.
char* CopyName(const char* name)
{
    const size_t length = std::strlen(name);
    char* copy = new char[length + 1];
    std::memcpy(copy, name, length + 1);
    return copy;
}

bool IsSpace(char c)
{
    // The range from tab to carriage return covers the five control characters that count as
    // blanks, whatever the locale.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    // The terminating zero ends up here too, which is what stops the digit loop in ParseHex32.
    return -1;
}

// strtoul in base 16 as it reads on a system whose long has 32 bits, which is what colour attributes
// were written for: blanks, a sign and "0x" accepted; a number beyond 32 bits gives the largest
// 32-bit number whatever its sign; a negative one wraps around.
uint32_t ParseHex32(const char* text)
{
    while (IsSpace(*text))
        ++text;
    bool negative = false;
    if (*text == '+' || *text == '-')
        negative = *text++ == '-';
    // The prefix is skipped only when a hex digit follows; otherwise the "0" is read as the number
    // and the "x" ends it.
    if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X') && HexDigit(text[2]) >= 0)
        text += 2;
    // With 64 bits the check after each digit comes in time: a magnitude that passed it is below
    // 2^32, so another digit cannot overflow.
    uint64_t magnitude = 0;
    for (int digit = HexDigit(*text); digit >= 0; digit = HexDigit(*++text))
    {
        magnitude = magnitude * 16 + static_cast<uint64_t>(digit);
        if (magnitude > UINT32_MAX)
            return UINT32_MAX;
    }
    const uint32_t value = static_cast<uint32_t>(magnitude);
    // Unsigned subtraction wraps by definition: "-1" gives 0xFFFFFFFF.
    return negative ? static_cast<uint32_t>(0u - value) : value;
}

} // namespace

size_t CNamedAttributes::SNameHash::operator()(const char* name) const
{
    // Hashes the characters, not the pointer, so equal names held at different addresses meet.
    // "ab" gives 97 * 5 + 98 = 583.
    size_t hash = 0;
    for (const char* c = name; *c; ++c)
        hash = hash * 5 + static_cast<unsigned char>(*c);
    return hash;
}

CNamedAttributes::CNamedAttributes() = default;

CNamedAttributes::CNamedAttributes(const IConstNamedAttributes& other)
{
    SetValues(other);
}

CNamedAttributes::CNamedAttributes(const CNamedAttributes& other) : IConstNamedAttributes(), INamedAttributes()
{
    SetValues(other);
}

CNamedAttributes& CNamedAttributes::operator=(const CNamedAttributes& other)
{
    // Assigning a set to itself must stop here, since Clear would empty the source before it is
    // read.
    if (this != &other)
    {
        Clear();
        SetValues(other);
    }
    return *this;
}

CNamedAttributes::~CNamedAttributes()
{
    Clear();
}

const char* CNamedAttributes::GetValue(const char* name) const
{
    // A null name has no entry, and it must not reach the hash, which reads its characters.
    if (!name)
        return nullptr;
    const auto found = m_values.find(name);
    return found != m_values.end() ? found->second.GetString() : nullptr;
}

IConstValueIterator<const char*>* CNamedAttributes::CreateNamesIterator() const
{
    // The caller owns the new iterator and has to delete it, as SetValues does through unique_ptr.
    return new TStdConstValueIterator<const char*, CMap, TStdPairFirstValueAccess<const char*>>(m_values);
}

IConstValueIterator<const char*>* CNamedAttributes::CreateValuesIterator() const
{
    return new TStdConstValueIterator<const char*, CMap, TStdPairSecondValueAccess<const char*>>(m_values);
}

void CNamedAttributes::SetValue(const char* name, const char* value)
{
    if (!name)
        return;
    // The value may be the text of one of this set's own entries; the copy is made before any
    // entry moves.
    CCharString copy(value ? value : "");
    const auto found = m_values.find(name);
    if (found != m_values.end())
    {
        found->second = std::move(copy);
        return;
    }
    // The unique_ptr owns the name until the entry exists, so an exception from emplace does not
    // leak it; release() then leaves it to the map.
    std::unique_ptr<char[]> key(CopyName(name));
    m_values.emplace(key.get(), std::move(copy));
    key.release();
}

void CNamedAttributes::RemoveValue(const char* name)
{
    if (!name)
        return;
    const auto found = m_values.find(name);
    if (found == m_values.end())
        return;
    // The key's memory must outlast the erase, because the entry still points to it until then.
    const char* key = found->first;
    m_values.erase(found);
    delete[] key;
}

void CNamedAttributes::Clear()
{
    for (auto& entry : m_values)
        delete[] entry.first;
    m_values.clear();
}

void CNamedAttributes::SetValues(const IConstNamedAttributes& other)
{
    std::unique_ptr<IConstValueIterator<const char*>> names(other.CreateNamesIterator());
    std::unique_ptr<IConstValueIterator<const char*>> values(other.CreateValuesIterator());
    if (!names || !values)
        return;
    names->MoveToFirst();
    values->MoveToFirst();
    // Pairs the two walks step by step, which relies on both iterators giving the entries in the
    // same order. Names already here but absent from the other set stay.
    while (!names->IsAtEnd() && !values->IsAtEnd())
    {
        SetValue(names->GetValue(), values->GetValue());
        names->MoveToNext();
        values->MoveToNext();
    }
}

int CNamedAttributes::GetIntValue(const IConstNamedAttributes& set, const char* name, int defaultValue)
{
    int value = 0;
    // A result that is not positive selects the default, so a partly written value never gets out.
    return CCharString::ParseInt(set.GetValue(name), value, 10) > 0 ? value : defaultValue;
}

float CNamedAttributes::GetFloatValue(const IConstNamedAttributes& set, const char* name, float defaultValue)
{
    double value = 0.0;
    if (CCharString::ParseDouble(set.GetValue(name), value) == 0)
        return defaultValue;
    // Beyond the float range the conversion would be undefined; IEEE rounding gives infinity there.
    if (value > FLT_MAX)
        return HUGE_VALF;
    // Both limits are tested before the cast: "1e39" returns infinity and "-1e39" its negative.
    if (value < -FLT_MAX)
        return -HUGE_VALF;
    return static_cast<float>(value);
}

CNamedAttributes::SColor CNamedAttributes::GetColorValue(const IConstNamedAttributes& set, const char* name,
                                                         const SColor& defaultValue)
{
    const char* text = set.GetValue(name);
    if (!text || !std::strchr(text, '#'))
        return defaultValue;
    // A text with '#' is at least one character long, so its second character exists.
    const uint32_t rgb = ParseHex32(text + 1);
    // For "#FF8000" the number is 0xFF8000, giving red 255, green 128 and blue 0. The narrowing
    // casts drop higher bits, so "#80FF8000" gives the same colour.
    SColor color;
    color.red = static_cast<uint8_t>(rgb >> 16);
    color.green = static_cast<uint8_t>(rgb >> 8);
    color.blue = static_cast<uint8_t>(rgb);
    return color;
}

char* CNamedAttributes::GetFilePathValue(const IConstNamedAttributes& set, const char* name,
                                         const char* baseFolder)
{
    const char* value = set.GetValue(name);
    if (!value)
        return nullptr;
    Orvak::System::CFilePath path(baseFolder);
    path.Append(value);
    path.Normalize();
    return path.Detach();
}

bool CNamedAttributes::ValueEquals(const IConstNamedAttributes& set, const char* name, const char* text)
{
    const char* value = set.GetValue(name);
    // A missing attribute equals nothing, not even a null text, which is compared as an empty one.
    return value && std::strcmp(value, text ? text : "") == 0;
}

bool CNamedAttributes::ReplaceVariables(const IConstNamedAttributes& variables, CCharString& text, char delimiter)
{
    // A zero character is refused as delimiter, as it ends the text and cannot occur inside it.
    if (delimiter == '\0')
        return false;
    // The search runs over this copy, so inserted values are not searched for further references.
    // With '%' and x = 1, "a%x%b" becomes "a1b".
    const std::string source = text.GetString();
    size_t open = source.find(delimiter);
    std::string output;
    size_t copied = 0;
    bool replaced = false;
    while (open != std::string::npos)
    {
        // A delimiter without a partner ends the search and stays in the text.
        const size_t close = source.find(delimiter, open + 1);
        if (close == std::string::npos)
            break;
        const std::string name = source.substr(open + 1, close - open - 1);
        const char* value = variables.GetValue(name.c_str());
        if (value)
        {
            output.append(source, copied, open - copied);
            output += value;
            copied = close + 1;
            replaced = true;
            // The closing delimiter belongs to this reference: the next one opens after it.
            open = source.find(delimiter, close + 1);
        }
        else
        {
            // After an unknown name its closing delimiter may open the next reference: with only x
            // = 1 known, "%no%x%" becomes "%no1".
            open = close;
        }
    }
    if (!replaced)
        return false;
    // Adds what follows the last replaced reference; everything before it is already in the
    // output.
    output.append(source, copied, std::string::npos);
    text = output.c_str();
    return true;
}

bool CNamedAttributes::ReplaceVariablesInValues(const IConstNamedAttributes& variables, INamedAttributes& target,
                                                char delimiter)
{
    const IConstNamedAttributes& readable = target;
    std::unique_ptr<IConstValueIterator<const char*>> names(readable.CreateNamesIterator());
    std::unique_ptr<IConstValueIterator<const char*>> values(readable.CreateValuesIterator());
    if (!names || !values)
        return false;
    bool changed = false;
    names->MoveToFirst();
    values->MoveToFirst();
    while (!names->IsAtEnd() && !values->IsAtEnd())
    {
        // Works on a copy, so an entry is written back only when something in it was replaced.
        CCharString value(values->GetValue());
        if (ReplaceVariables(variables, value, delimiter))
        {
            // Replacing the value of an existing name leaves both walks where they are.
            target.SetValue(names->GetValue(), value.GetString());
            changed = true;
        }
        names->MoveToNext();
        values->MoveToNext();
    }
    return changed;
}
} // namespace Orvak::Containers
