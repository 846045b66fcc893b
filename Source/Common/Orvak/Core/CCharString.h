#pragma once

#include "Orvak/Core/TDynamicVector.h"

namespace Orvak::Core
{
// Instantiated once, with the string.
extern template class TNCDynamicVector<char, CExpGrowthStrategy>;
extern template class TDynamicVector<char, CExpGrowthStrategy, TMemoryCopier>;

// The framework's owned, NUL-terminated 8-bit text, with no encoding assumed.
//
// A text of length L is stored as L characters and a NUL (count L + 1). A count below 2 is the empty
// string, which reads as one shared static empty text, so empty strings need no array. Every
// operation with an allow-shrink flag may give memory back only when the flag is set.
//
// Texts handed in may lie inside the string's own array (appending a string to itself, assigning a
// part of itself); the one exception is Format, whose arguments must not point into this string.
class CCharString
{
public:
    // A null text gives the empty string without an array; an empty text gives one holding a NUL.
    CCharString(const char* text = nullptr);
    CCharString(const CCharString& other);
    CCharString(CCharString&& other) noexcept;
    // With attach set, takes ownership of an array-new buffer; otherwise copies it.
    CCharString(char* text, bool attach);
    // The decimal text of the number, whatever the user's locale.
    explicit CCharString(int value);
    ~CCharString() = default;

    CCharString& operator=(const char* text);
    CCharString& operator=(const CCharString& other);
    CCharString& operator=(CCharString&& other) noexcept;

    // Replace the whole text; a null text frees the array.
    void Assign(const char* text, bool allowShrink);
    void Assign(const CCharString& other, bool allowShrink);
    // The first `count` characters of the source (all of it when it is shorter); count <= 0 frees.
    void AssignLeft(const CCharString& source, int count, bool allowShrink);
    // Characters first..last inclusive of the source, last clipped to its end. A first index at or
    // past the end frees the array; last < first gives the empty string.
    void SetSubString(const CCharString& source, int first, int last, bool allowShrink);
    void GetSubString(int first, int last, CCharString& out) const;

    // Takes ownership of an array-new buffer, freeing the current array; null leaves no array.
    void Attach(char* buffer);
    // Hands the array to the caller (array-delete; null when there is none) and leaves no array.
    [[nodiscard]] char* Detach();
    // Empties the string; the array is freed only when shrinking is allowed.
    void Clear(bool allowShrink);

    // Never null.
    [[nodiscard]] const char* GetString() const;
    [[nodiscard]] int GetLength() const;
    // The character at 0..length (the length addresses the NUL); null outside.
    [[nodiscard]] const char* GetCharPointer(int index) const;
    // An array-new copy of the text and its NUL, owned by the caller.
    [[nodiscard]] char* Duplicate() const;

    // Byte comparison; a null C string compares as the empty text.
    bool operator==(const CCharString& other) const;
    bool operator==(const char* text) const;
    bool operator!=(const CCharString& other) const;
    bool operator!=(const char* text) const;
    bool operator<(const CCharString& other) const;

    // Indexes of the first match at or after start, -1 when there is none. A start past the end
    // (or, for a pattern, at it) finds nothing.
    [[nodiscard]] int Find(char c, int start) const;
    [[nodiscard]] int Find(const char* pattern, int start) const;
    // The last index <= start holding c; a start below 0 or past the end searches from the end.
    [[nodiscard]] int ReverseFind(char c, int start) const;
    // Non-overlapping occurrences; 0 for a null or empty pattern.
    [[nodiscard]] int CountOccurrences(const char* pattern) const;

    // Null or empty texts append nothing.
    void Append(const char* text, bool allowShrink);
    // Exactly `count` bytes of the source, NULs included, then a NUL.
    void Append(const char* text, int count, bool allowShrink);
    void Append(const CCharString& other, bool allowShrink);
    // Inserts before the character at the position (0..length); anything else changes nothing.
    void Insert(const char* text, int position);
    // Replaces every non-overlapping occurrence and returns their number. A null replacement
    // counts as the empty text; a text that ends up empty loses its array.
    int Replace(const char* pattern, const char* replacement);
    // Keeps the first `length` characters; a negative length counts as 0.
    void Truncate(int length, bool allowShrink);
    // Per byte, through the C library in the current locale.
    void ToLower();
    // Room for `length` characters without dropping any of the text.
    void Reserve(int length, bool allowShrink);
    // printf-style text that replaces the string. It is written into the existing array when it
    // fits; the array grows (never shrinks) when it does not.
    void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // strtod in the "C" locale; `out` is always written (0.0 when nothing converts). True when at
    // least one character was read; text after the number is not an error.
    bool ToDouble(double& out) const;

    // Helpers on C strings.
    [[nodiscard]] static int StringLength(const char* text);
    [[nodiscard]] static bool StringsEqual(const char* a, const char* b);
    [[nodiscard]] static bool HasWildcard(const char* text);
    // "*" stands for any run of characters. Either string ends at its NUL or at the separator
    // (a NUL separator means the NUL alone). Without case sensitivity only A-Z fold to a-z.
    [[nodiscard]] static bool MatchWildcard(const char* name, const char* pattern, bool caseSensitive,
                                            char separator);
    // Number readers in the "C" locale. They return how many characters were read; a null text
    // reads nothing and leaves `out` untouched, any other text writes it.
    static int ParseDouble(const char* text, double& out);
    // Out-of-range numbers saturate at the int limits.
    static int ParseInt(const char* text, int& out, int base);
    [[nodiscard]] static int FindChar(const char* text, char c, int start);
    // As ReverseFind, but every start <= 0 searches from the end.
    [[nodiscard]] static int ReverseFindChar(const char* text, char c, int start);
    // The length of the run from start that holds none of the characters (a length, not an
    // index); -1 when start is not inside the text.
    [[nodiscard]] static int FindOneOf(const char* text, const char* characters, int start);

private:
    using CCharVector = TDynamicVector<char, CExpGrowthStrategy, TMemoryCopier>;

    bool PointsInto(const char* text) const;
    void SetText(const char* text, int length, bool allowShrink);
    void Free();

    CCharVector m_chars;
};

// The decimal text of the number, with a leading "-" when negative.
void IntToString(int value, CCharString& out, bool allowShrink = true);
} // namespace Orvak::Core
