/*
 * Counts each reported error by kind and keeps position and message for the first 32 only, so
 * failure is judged from the counts and not from the kept list.
 */
#include "Orvak/SkinEngine/Formula/CFormulaErrorReporter.h"

#include <algorithm>
#include <utility>

namespace Orvak::SkinEngine
{
namespace
{
size_t IndexOf(EFormulaErrorKind kind)
{
    // The enumerators run from 0 in declaration order and index m_counts directly, so a new kind
    // needs a larger array.
    return static_cast<size_t>(kind);
}
} // namespace

void CFormulaErrorReporter::Report(EFormulaErrorKind kind, std::string_view text, size_t offset,
                                   std::string message) noexcept
{
    ++m_counts[IndexOf(kind)];
    if (m_errors.size() >= kMaxKeptErrors)
        return;

    SFormulaError error;
    error.kind = kind;
    error.offset = std::min(offset, text.size());
    const std::string_view before = text.substr(0, error.offset);
    error.line = 1 + static_cast<size_t>(std::count(before.begin(), before.end(), '\n'));
    const size_t lineStart = before.rfind('\n');
    error.column = 1 + (lineStart == std::string_view::npos ? error.offset : error.offset - lineStart - 1);
    error.message = std::move(message);
    try
    {
        m_errors.push_back(std::move(error));
    }
    catch (...)
    {
        // Keeping the details is a courtesy; the count above already tells that the error happened.
    }
}

size_t CFormulaErrorReporter::GetCount(EFormulaErrorKind kind) const
{
    return m_counts[IndexOf(kind)];
}

size_t CFormulaErrorReporter::GetTotalCount() const
{
    size_t total = 0;
    for (size_t count : m_counts)
        total += count;
    return total;
}

bool CFormulaErrorReporter::HasFailure() const
{
    // Holds even when the failing error came after the kept list was full.
    return GetTotalCount() > GetCount(EFormulaErrorKind::Lexical);
}
} // namespace Orvak::SkinEngine
