/*
 * Implements an owned text on top of a growable char array whose count includes the closing NUL.
 * Whole-text assignments end in SetText, while the editing calls resize the array themselves and
 * then write the NUL again at its new end. Since a resize can move the array, the calls that take
 * outside text ask PointsInto first and copy such text aside. Null pointers are sorted out before
 * the C library sees them, and lengths pass through CheckedLength, which throws instead of
 * wrapping. The static helpers work on plain C strings and also serve the members.
 */
#include "Orvak/Core/CCharString.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <locale.h>
#include <stdexcept>
#include <string>

namespace Orvak::Core
{
// These definitions answer the extern template declarations in the header; without them, code that
// uses the two vectors would have nothing to link against.
template class TNCDynamicVector<char, CExpGrowthStrategy>;
template class TDynamicVector<char, CExpGrowthStrategy, TMemoryCopier>;

namespace
{
const char g_emptyText[] = "";

// Numbers in texts (saved state, skins, models) are read the same whatever the user's locale.
locale_t ClassicLocale()
{
    // Created on the first call and kept for the life of the process. It is null if newlocale
    // fails, which is why the number readers test it and fall back to the current locale.
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

// Lengths are ints throughout the framework; a text that would not fit is refused before any
// arithmetic can wrap around.
int CheckedLength(long long length)
{
    // INT_MAX itself is refused so that adding the NUL still fits: the largest length let through
    // is 2147483646, and one more is 2147483647. Callers must do their sums in long long, or the
    // wrap would happen before this test.
    if (length >= INT_MAX)
        throw std::length_error("CCharString: text too long");
    return static_cast<int>(length);
}

int ClampStart(int start)
{
    return start < 0 ? 0 : start;
}

// Independent of the locale, unlike ToLower: bytes outside A-Z, accented letters included, come
// back unchanged.
char FoldCapital(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Construction and assignment
// ---------------------------------------------------------------------------------------------

CCharString::CCharString(const char* text)
{
    if (text)
        SetText(text, StringLength(text), true);
}

CCharString::CCharString(const CCharString& other)
{
    // Copies by stored length, not up to the first NUL, so NULs embedded by the counted Append
    // survive the copy.
    SetText(other.GetString(), other.GetLength(), true);
}

CCharString::CCharString(CCharString&& other) noexcept : m_chars(std::move(other.m_chars))
{
}

CCharString::CCharString(char* text, bool attach)
{
    if (attach)
        Attach(text);
    else if (text)
        SetText(text, StringLength(text), true);
}

CCharString::CCharString(int value)
{
    IntToString(value, *this, true);
}

CCharString& CCharString::operator=(const char* text)
{
    Assign(text, true);
    return *this;
}

CCharString& CCharString::operator=(const CCharString& other)
{
    Assign(other, true);
    return *this;
}

CCharString& CCharString::operator=(CCharString&& other) noexcept
{
    m_chars = std::move(other.m_chars);
    return *this;
}

// A null text frees the array even when allowShrink is false; an empty text goes through SetText
// and keeps one.
void CCharString::Assign(const char* text, bool allowShrink)
{
    if (!text)
        Free();
    else
        SetText(text, StringLength(text), allowShrink);
}

void CCharString::Assign(const CCharString& other, bool allowShrink)
{
    // Assigning a string to itself returns at once, so it does not trim the array either, even
    // with allowShrink set.
    if (&other != this)
        SetText(other.GetString(), other.GetLength(), allowShrink);
}

void CCharString::AssignLeft(const CCharString& source, int count, bool allowShrink)
{
    if (count <= 0)
    {
        Free();
        return;
    }
    const int length = source.GetLength();
    // The source may be this very string: SetText notices that the text lies in its own array and
    // copies it aside first.
    SetText(source.GetString(), count < length ? count : length, allowShrink);
}

// For "abcdef", first 2 and last 4 give a count of 3 and the text "cde"; a last of 99 is clipped
// to 5 and gives "cdef". A negative first becomes 0 while last stays, so -3 and 1 give "ab".
void CCharString::SetSubString(const CCharString& source, int first, int last, bool allowShrink)
{
    const int length = source.GetLength();
    first = ClampStart(first);
    if (first >= length)
    {
        Free();
        return;
    }
    // Clipped before the count is computed, because last - first + 1 would overflow for a first of
    // 0 and a last of INT_MAX.
    if (last > length - 1)
        last = length - 1;
    const int count = last < first ? 0 : last - first + 1;
    SetText(source.GetString() + first, count, allowShrink);
}

void CCharString::GetSubString(int first, int last, CCharString& out) const
{
    out.SetSubString(*this, first, last, true);
}

void CCharString::Attach(char* buffer)
{
    if (!buffer)
    {
        Free();
        return;
    }
    // The buffer's allocated size is not known here, so the vector is told only of the text and
    // its NUL; spare room behind them is never used.
    const int size = CheckedLength(static_cast<long long>(std::strlen(buffer))) + 1;
    m_chars.Attach(buffer, size, size);
}

char* CCharString::Detach()
{
    // A string emptied without shrinking still holds its old bytes: hand over an empty text.
    if (m_chars.GetItems() && m_chars.GetCount() < 1)
        m_chars[0] = '\0';
    return m_chars.Detach();
}

void CCharString::Clear(bool allowShrink)
{
    // Without shrinking the count drops to 0, not 1, and the old bytes stay in the array.
    // GetString and GetLength therefore go by the count and not by the contents.
    if (allowShrink)
        Free();
    else
        m_chars.Resize(0, false);
}

// ---------------------------------------------------------------------------------------------
// Access and comparison
// ---------------------------------------------------------------------------------------------

const char* CCharString::GetString() const
{
    // The count decides, since after Clear without shrinking the array still begins with the old
    // text.
    return m_chars.GetCount() < 2 ? g_emptyText : m_chars.GetItems();
}

int CCharString::GetLength() const
{
    // A count of 4 is a text of 3; counts of 1 (a lone NUL) and 0 (nothing stored) both give 0.
    return m_chars.GetCount() > 0 ? m_chars.GetCount() - 1 : 0;
}

const char* CCharString::GetCharPointer(int index) const
{
    if (index < 0 || index > GetLength())
        return nullptr;
    return GetString() + index;
}

char* CCharString::Duplicate() const
{
    const int length = GetLength();
    char* copy = new char[static_cast<size_t>(length) + 1];
    std::memcpy(copy, GetString(), static_cast<size_t>(length) + 1);
    return copy;
}

bool CCharString::operator==(const CCharString& other) const
{
    // strcmp stops at the first NUL, so bytes stored behind an embedded one play no part in
    // comparisons, although GetLength counts them.
    return std::strcmp(GetString(), other.GetString()) == 0;
}

bool CCharString::operator==(const char* text) const
{
    return std::strcmp(GetString(), text ? text : g_emptyText) == 0;
}

bool CCharString::operator!=(const CCharString& other) const
{
    return !(*this == other);
}

bool CCharString::operator!=(const char* text) const
{
    return !(*this == text);
}

bool CCharString::operator<(const CCharString& other) const
{
    // strcmp compares bytes as unsigned, so values from 0x80 up sort after ASCII whether or not
    // char is signed.
    return std::strcmp(GetString(), other.GetString()) < 0;
}

// ---------------------------------------------------------------------------------------------
// Search
// ---------------------------------------------------------------------------------------------

int CCharString::Find(char c, int start) const
{
    return FindChar(GetString(), c, start);
}

int CCharString::Find(const char* pattern, int start) const
{
    start = ClampStart(start);
    // An empty pattern matches at start as long as start lies inside the text; in an empty string
    // even that finds nothing.
    if (!pattern || start >= GetLength())
        return -1;
    const char* text = GetString();
    const char* match = std::strstr(text + start, pattern);
    return match ? static_cast<int>(match - text) : -1;
}

int CCharString::ReverseFind(char c, int start) const
{
    const int length = GetLength();
    const char* text = GetString();
    // A start equal to the length is allowed and begins at the NUL, so searching for a NUL
    // character can succeed there.
    for (int i = (start < 0 || start > length) ? length - 1 : start; i >= 0; --i)
    {
        if (text[i] == c)
            return i;
    }
    return -1;
}

int CCharString::CountOccurrences(const char* pattern) const
{
    // An empty pattern must stop here: strstr would match it without advancing and the loop below
    // would never end.
    if (!pattern || !*pattern)
        return 0;
    const size_t patternLength = std::strlen(pattern);
    int count = 0;
    // The search resumes behind each match, so "aa" occurs once in "aaa".
    for (const char* match = std::strstr(GetString(), pattern); match; match = std::strstr(match + patternLength, pattern))
        ++count;
    return count;
}

// ---------------------------------------------------------------------------------------------
// Editing
// ---------------------------------------------------------------------------------------------

void CCharString::Append(const char* text, bool allowShrink)
{
    if (text && *text)
        Append(text, StringLength(text), allowShrink);
}

void CCharString::Append(const char* text, int count, bool allowShrink)
{
    if (!text || count <= 0)
        return;
    // The resize below may free the array that text points into, so the bytes are copied out
    // first. The nested call gets a pointer outside the array and cannot recurse again.
    if (PointsInto(text))
    {
        const std::string own(text, static_cast<size_t>(count));
        Append(own.data(), count, allowShrink);
        return;
    }
    const int length = GetLength();
    const int newLength = CheckedLength(static_cast<long long>(length) + count);
    // This resize has to preserve the old contents, unlike the base-class one in SetText, since
    // the new bytes go behind them.
    m_chars.Resize(newLength + 1, allowShrink);
    char* items = m_chars.GetItems();
    std::memcpy(items + length, text, static_cast<size_t>(count));
    items[newLength] = '\0';
}

void CCharString::Append(const CCharString& other, bool allowShrink)
{
    Append(other.GetString(), other.GetLength(), allowShrink);
}

void CCharString::Insert(const char* text, int position)
{
    const int length = GetLength();
    if (!text || !*text || position < 0 || position > length)
        return;
    const int count = StringLength(text);
    if (PointsInto(text))
    {
        const std::string own(text, static_cast<size_t>(count));
        Insert(own.c_str(), position);
        return;
    }
    const int newLength = CheckedLength(static_cast<long long>(length) + count);
    m_chars.Resize(newLength + 1, false);
    char* items = m_chars.GetItems();
    // Source and target can overlap, hence memmove, and the tail must move before the new text
    // overwrites it. Inserting "cd" at 2 into "abef" moves the 2 bytes "ef" from index 2 to 4,
    // copies "cd" to 2 and puts the NUL at 6.
    std::memmove(items + position + count, items + position, static_cast<size_t>(length - position));
    std::memcpy(items + position, text, static_cast<size_t>(count));
    items[newLength] = '\0';
}

int CCharString::Replace(const char* pattern, const char* replacement)
{
    const int occurrences = CountOccurrences(pattern);
    if (occurrences == 0)
        return 0;
    if (!replacement)
        replacement = g_emptyText;
    const int patternLength = StringLength(pattern);
    const int replacementLength = StringLength(replacement);
    // The final size is known before anything is written: replacing "-" by "+++" in "a-b-c" gives
    // 5 + (3 - 1) * 2 = 9. The difference is negative when the replacement is shorter.
    const int newLength = CheckedLength(static_cast<long long>(GetLength()) +
                                        static_cast<long long>(replacementLength - patternLength) * occurrences);
    if (newLength == 0)
    {
        Free();
        return occurrences;
    }
    // Built apart and adopted at the end, so the pattern and replacement may come from this string.
    char* built = new char[static_cast<size_t>(newLength) + 1];
    char* out = built;
    const char* from = GetString();
    for (const char* match = std::strstr(from, pattern); match; match = std::strstr(from, pattern))
    {
        std::memcpy(out, from, static_cast<size_t>(match - from));
        out += match - from;
        std::memcpy(out, replacement, static_cast<size_t>(replacementLength));
        out += replacementLength;
        from = match + patternLength;
    }
    // Copies what follows the last match, together with its NUL.
    std::strcpy(out, from);
    // The old array is given up here, so a pattern or replacement that pointed into it must not be
    // read after this line.
    m_chars.Attach(built, newLength + 1, newLength + 1);
    return occurrences;
}

void CCharString::Truncate(int length, bool allowShrink)
{
    if (length < 0)
        length = 0;
    // Also covers the empty string that has no array, so the write of the NUL below has an element
    // to land on.
    if (GetLength() <= length)
        return;
    m_chars.Resize(length + 1, allowShrink);
    m_chars[length] = '\0';
}

void CCharString::ToLower()
{
    char* items = m_chars.GetItems();
    // The cast to unsigned char is required: tolower is undefined for negative values other than
    // EOF, which bytes above 127 would be where char is signed.
    for (int i = 0, length = GetLength(); i < length; ++i)
        items[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(items[i])));
}

void CCharString::Reserve(int length, bool allowShrink)
{
    // At least 1, so that even an empty string ends up with a NUL. For "abc" and a length of 10,
    // keep is 4 and room is 11: the array goes to 11 elements and the count then returns to 4.
    const int keep = m_chars.GetCount() > 1 ? m_chars.GetCount() : 1;
    const int room = CheckedLength(static_cast<long long>(length < 0 ? 0 : length) + 1);
    m_chars.Resize(room > keep ? room : keep, allowShrink);
    // Back to the text's own count; without shrinking this never reallocates.
    m_chars.Resize(keep, false);
    m_chars[keep - 1] = '\0';
}

void CCharString::Format(const char* format, ...)
{
    if (!format)
    {
        Truncate(0, false);
        return;
    }
    va_list args;
    va_start(args, format);
    va_list retry;
    // The first vsnprintf uses up args, so a second pass needs its own copy, taken beforehand.
    va_copy(retry, args);
    // With no array yet this passes a null buffer of size 0, which vsnprintf accepts: it writes
    // nothing and returns the length needed.
    int length = std::vsnprintf(m_chars.GetItems(), static_cast<size_t>(m_chars.GetCapacity()), format, args);
    va_end(args);
    // The returned length leaves out the NUL, so equality is already too small: 8 characters do
    // not fit a capacity of 8.
    if (length >= m_chars.GetCapacity())
    {
        // The old text is overwritten anyway, so the larger array need not keep it.
        m_chars.TNCDynamicVector::Resize(CheckedLength(static_cast<long long>(length) + 1), false);
        length = std::vsnprintf(m_chars.GetItems(), static_cast<size_t>(m_chars.GetCapacity()), format, retry);
    }
    va_end(retry);
    if (length < 0)
    {
        // An output error leaves no trustworthy bytes behind.
        Truncate(0, false);
        return;
    }
    // The count is taken from the text itself, not from the returned length, so a NUL printed
    // through %c ends the string there.
    m_chars.Resize(StringLength(m_chars.GetItems()) + 1, false);
}

bool CCharString::ToDouble(double& out) const
{
    return ParseDouble(GetString(), out) > 0;
}

// ---------------------------------------------------------------------------------------------
// Helpers on C strings
// ---------------------------------------------------------------------------------------------

int CCharString::StringLength(const char* text)
{
    // Throws std::length_error for a text too long for an int, so callers can add 1 for the NUL.
    return text ? CheckedLength(static_cast<long long>(std::strlen(text))) : 0;
}

bool CCharString::StringsEqual(const char* a, const char* b)
{
    if (a && b)
        return std::strcmp(a, b) == 0;
    // Two nulls are equal, but a null differs from an empty text; the comparison operators of the
    // class treat those two as the same.
    return !a && !b;
}

bool CCharString::HasWildcard(const char* text)
{
    return text && std::strchr(text, '*');
}

// Greedy matching that remembers only the last asterisk: once a later asterisk is reached, the
// part before it is settled. A mismatch moves on through the name, and if the name runs out the
// remembered start is tried again one character further each time. The loop ends because that
// start only moves forward.
bool CCharString::MatchWildcard(const char* name, const char* pattern, bool caseSensitive, char separator)
{
    if (!name)
        name = g_emptyText;
    if (!pattern)
        pattern = g_emptyText;
    const auto atEnd = [separator](const char* p) { return *p == '\0' || *p == separator; };
    const auto same = [caseSensitive](char a, char b) {
        return caseSensitive ? a == b : FoldCapital(a) == FoldCapital(b);
    };

    // Where the text after the last asterisk starts, and where in the name its current attempt began.
    const char* patternResume = nullptr;
    // Advanced only when the name has run out, so it marks the next start still to be tried in
    // full.
    const char* nameResume = nullptr;
    for (;;)
    {
        if (atEnd(name))
        {
            if (atEnd(pattern))
                return true;
            if (*pattern == '*')
            {
                ++pattern;
                continue;
            }
            // Without an asterisk there is nothing to retry, and once the remembered start reaches
            // the end of the name every start has been tried.
            if (!patternResume || atEnd(nameResume))
                return false;
            // Catches matches that the quick restart below skips. For "aaab" and "*aab", the first
            // pass fails at the third "a" and runs out of name; the retry from index 0 fails too,
            // and the one from index 1 matches "aab".
            pattern = patternResume;
            name = nameResume++;
            continue;
        }
        // An asterisk in the pattern is always a wildcard, even facing an asterisk in the name.
        if (*pattern == '*')
        {
            ++pattern;
            // A closing asterisk takes whatever is left of the name, so patternResume never points
            // at the end of the pattern.
            if (atEnd(pattern))
                return true;
            patternResume = pattern;
            nameResume = name;
            continue;
        }
        if (!atEnd(pattern) && same(*name, *pattern))
        {
            ++name;
            ++pattern;
            continue;
        }
        if (!patternResume)
            return false;
        // The failing character may itself begin a new match, so it is compared with the first
        // pattern character before the name moves on: for "aab" and "*ab", the second "a" fails
        // against "b" but starts the match that succeeds.
        if (pattern != patternResume)
        {
            pattern = patternResume;
            if (same(*name, *pattern))
                ++pattern;
        }
        ++name;
    }
}

int CCharString::ParseDouble(const char* text, double& out)
{
    if (!text)
        return 0;
    char* end = const_cast<char*>(text);
    const locale_t classic = ClassicLocale();
    out = classic ? strtod_l(text, &end, classic) : std::strtod(text, &end);
    // Leading white space counts as read: "  1.5x" returns 5. When nothing converts, strtod sets
    // end back to the start and the result is 0.
    return static_cast<int>(end - text);
}

int CCharString::ParseInt(const char* text, int& out, int base)
{
    if (!text)
        return 0;
    // An invalid base leaves the end pointer alone: nothing read.
    char* end = const_cast<char*>(text);
    const locale_t classic = ClassicLocale();
    const long value = classic ? strtol_l(text, &end, base, classic) : std::strtol(text, &end, base);
    // long may be wider than int, so the value is clamped, not cut: "99999999999" in base 10 gives
    // 2147483647 and still returns 11 characters read.
    out = value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
    return static_cast<int>(end - text);
}

int CCharString::FindChar(const char* text, char c, int start)
{
    start = ClampStart(start);
    const int length = StringLength(text);
    // A null text has length 0, so it gets past this test only with a start of 0.
    if (start > length)
        return -1;
    // The NUL at the end is part of the searched range, as the C library's character search has it.
    const void* match = std::memchr(text ? text + start : g_emptyText, c, static_cast<size_t>(length - start) + 1);
    return match ? static_cast<int>(static_cast<const char*>(match) - (text ? text : g_emptyText)) : -1;
}

int CCharString::ReverseFindChar(const char* text, char c, int start)
{
    if (!text)
        return -1;
    const int length = StringLength(text);
    // Here 0 means "from the end", so a search of the first character alone cannot be asked for.
    for (int i = (start <= 0 || start > length) ? length - 1 : start; i >= 0; --i)
    {
        if (text[i] == c)
            return i;
    }
    return -1;
}

int CCharString::FindOneOf(const char* text, const char* characters, int start)
{
    start = ClampStart(start);
    // A null text has length 0 and returns here, so strcspn is not handed a null.
    if (start >= StringLength(text))
        return -1;
    // Counted from start, so callers add start to get an index: for "ab,cd;e", ",;" and a start of
    // 3 the result is 2, and the ";" is at 5. If none occurs, the run reaches the end of the text.
    return static_cast<int>(std::strcspn(text + start, characters ? characters : g_emptyText));
}

// ---------------------------------------------------------------------------------------------
// Storage
// ---------------------------------------------------------------------------------------------

bool CCharString::PointsInto(const char* text) const
{
    const char* items = m_chars.GetItems();
    if (!items)
        return false;
    // The built-in <= on pointers into different arrays has no specified result; std::less_equal
    // guarantees a total order.
    const std::less_equal<const char*> notAfter;
    // Tests against the capacity, not the count, because a pointer to old bytes behind the current
    // text is invalidated by a resize as well.
    return notAfter(items, text) && !notAfter(items + m_chars.GetCapacity(), text);
}

void CCharString::SetText(const char* text, int length, bool allowShrink)
{
    if (PointsInto(text))
    {
        // Copied by length, so a part of the own text need not be followed by a NUL.
        const std::string own(text, static_cast<size_t>(length));
        SetText(own.c_str(), length, allowShrink);
        return;
    }
    // The old text is overwritten anyway, so a new array need not keep it.
    m_chars.TNCDynamicVector::Resize(CheckedLength(static_cast<long long>(length) + 1), allowShrink);
    char* items = m_chars.GetItems();
    std::memcpy(items, text, static_cast<size_t>(length));
    items[length] = '\0';
}

void CCharString::Free()
{
    // The array must come from array new, which is why attached buffers and the one built in
    // Replace are held to that. With no array this deletes null, which does nothing.
    delete[] m_chars.Detach();
}

void IntToString(int value, CCharString& out, bool allowShrink)
{
    char digits[16];
    // to_chars ignores the locale and writes no NUL, so one byte is held back for it. The longest
    // result, "-2147483648", has 11 characters and fits the 15 offered, so the call cannot fail.
    const std::to_chars_result written = std::to_chars(digits, digits + sizeof(digits) - 1, value);
    *written.ptr = '\0';
    out.Assign(digits, allowShrink);
}
} // namespace Orvak::Core
