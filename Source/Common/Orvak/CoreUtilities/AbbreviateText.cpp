#include "Orvak/CoreUtilities/AbbreviateText.h"

#include <string>
#include <vector>

namespace Orvak::CoreUtilities
{
using Orvak::Core::CCharString;

namespace
{
// Byte classes of the "C" locale, whatever locale the host runs in.
bool IsDroppablePunctuation(char c)
{
    const bool punctuation = (c >= 33 && c <= 47) || (c >= 58 && c <= 64) || (c >= 91 && c <= 96) ||
                             (c >= 123 && c <= 126);
    // Brackets carry meaning ("Gain (dB)"), so they outlive every pass.
    return punctuation && c != '(' && c != ')';
}

bool IsLower(char c)
{
    return c >= 'a' && c <= 'z';
}

bool IsVowel(char c)
{
    switch (c)
    {
    case 'a':
    case 'e':
    case 'i':
    case 'o':
    case 'u':
    case 'y':
        return true;
    default:
        return false;
    }
}

int CountSpaces(const std::string& text)
{
    int spaces = 0;
    for (char c : text)
        spaces += c == ' ' ? 1 : 0;
    return spaces;
}

// Drops the rightmost (length - n) spaces, so that the words at the end join first.
CCharString RemoveSpaces(const std::string& text, int n)
{
    int toRemove = static_cast<int>(text.size()) - n;
    std::string kept;
    kept.reserve(text.size());
    for (auto c = text.rbegin(); c != text.rend(); ++c)
    {
        if (*c == ' ' && toRemove > 0)
        {
            --toRemove;
            continue;
        }
        kept.push_back(*c);
    }
    return CCharString(std::string(kept.rbegin(), kept.rend()).c_str());
}

// The replacements never count on a text occurring exactly once: the excess is measured again
// from what the working text has become.
int ExcessAfterSpaces(const std::string& working, int n)
{
    return static_cast<int>(working.size()) - CountSpaces(working) - n;
}

void ReplaceAll(std::string& working, const CCharString& from, const CCharString& to)
{
    const std::string pattern = from.GetString();
    if (pattern.empty())
        return;
    const std::string replacement = to.GetString();
    for (size_t at = working.find(pattern); at != std::string::npos;
         at = working.find(pattern, at + replacement.size()))
        working.replace(at, pattern.size(), replacement);
}

std::vector<std::string> SplitWords(const std::string& text)
{
    std::vector<std::string> words;
    size_t start = 0;
    while (start <= text.size())
    {
        size_t end = text.find(' ', start);
        if (end == std::string::npos)
            end = text.size();
        if (end > start)
            words.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

// Walks every word from its end towards its start, dropping the characters that `drop` picks while
// characters remain to be removed. `drop` sees the word as it stands and the index of a character;
// characters before the index are still as they were when the pass reached this word.
template <class TDrop>
void RunPass(std::vector<std::string>& words, int& excess, int firstIndex, TDrop drop)
{
    for (std::string& word : words)
    {
        for (int i = static_cast<int>(word.size()) - 1; i >= firstIndex && excess > 0; --i)
        {
            if (drop(word, i))
            {
                word.erase(static_cast<size_t>(i), 1);
                --excess;
            }
        }
        if (excess <= 0)
            return;
    }
}

// Last pass: lower-case letters (and punctuation), inner characters first, then the last one; the
// first character stays.
void DropLowerCase(std::vector<std::string>& words, int& excess)
{
    auto droppable = [](char c) { return IsLower(c) || IsDroppablePunctuation(c); };
    for (std::string& word : words)
    {
        for (int i = static_cast<int>(word.size()) - 2; i >= 1 && excess > 0; --i)
        {
            if (droppable(word[static_cast<size_t>(i)]))
            {
                word.erase(static_cast<size_t>(i), 1);
                --excess;
            }
        }
        if (excess > 0 && word.size() >= 2 && droppable(word.back()))
        {
            word.pop_back();
            --excess;
        }
        if (excess <= 0)
            return;
    }
}
} // namespace

CCharString AbbreviateText(const CCharString& text, int n, const CAbbreviationTable* table)
{
    // Every negative limit gives the empty text, as 0 does; clamping keeps the arithmetic in range.
    n = n < 0 ? 0 : n;
    const std::string source = text.GetString();
    int excess = static_cast<int>(source.size()) - n;
    if (excess < 0)
        return text;
    if (excess - CountSpaces(source) <= 0)
        return RemoveSpaces(source, n);

    std::string working = source;
    excess = ExcessAfterSpaces(working, n);
    if (table)
    {
        for (const auto& [from, to] : *table)
        {
            if (excess <= 0)
                return RemoveSpaces(working, n);
            ReplaceAll(working, from, to);
            excess = ExcessAfterSpaces(working, n);
        }
        if (excess <= 0)
            return RemoveSpaces(working, n);
    }

    std::vector<std::string> words = SplitWords(working);
    RunPass(words, excess, 0, [](const std::string& word, int i) { return IsDroppablePunctuation(word[i]); });
    RunPass(words, excess, 1, [](const std::string& word, int i) { return IsVowel(word[i]); });
    // Walking backwards, the character before i is still the one the pass started with.
    RunPass(words, excess, 1, [](const std::string& word, int i) { return word[i] == word[i - 1]; });
    DropLowerCase(words, excess);

    std::string joined;
    for (const std::string& word : words)
        joined += word;
    if (excess > 0)
    {
        const int keep = static_cast<int>(joined.size()) - excess;
        joined.resize(keep > 0 ? static_cast<size_t>(keep) : 0);
    }
    return CCharString(joined.c_str());
}
} // namespace Orvak::CoreUtilities
