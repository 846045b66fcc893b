#pragma once

#include "Orvak/Core/CCharString.h"

namespace Orvak::Core
{
// Walks the parts of a string split by one separator character, forwards or backwards.
//
// n separators give n + 1 parts, empty ones included (before a leading and after a trailing
// separator, and between two separators in a row); an empty source has no part. The source is
// neither owned nor copied: it must outlive the walk and stay unchanged while it lasts.
//
//     CCharStringTokenizer parts(text, ',');
//     for (parts.Begin(); !parts.IsEnd(); parts.Next())
//         Use(parts.GetToken());
class CCharStringTokenizer
{
public:
    CCharStringTokenizer(const CCharString& source, char separator);
    // The tokenizer keeps a pointer to its source, so a temporary source would dangle.
    CCharStringTokenizer(CCharString&& source, char separator) = delete;

    void Begin();
    void Next();
    void BeginReverse();
    void Previous();
    // Only Begin and BeginReverse start a new walk once a walk has run past its last part.
    [[nodiscard]] bool IsEnd() const { return m_end; }
    [[nodiscard]] const CCharString& GetToken() const { return m_token; }

private:
    void Finish();
    void SetToken(int first, int end);

    CCharString m_token;
    const CCharString* m_source;
    char m_separator;
    // The separator that bounds the current part on the side of the walk: after it walking forwards
    // (the length for the last part), before it walking backwards (-1 for the first part).
    int m_position = 0;
    // 1 forwards, -1 backwards, 0 not started or finished.
    int m_direction = 0;
    bool m_end = false;
};
} // namespace Orvak::Core
