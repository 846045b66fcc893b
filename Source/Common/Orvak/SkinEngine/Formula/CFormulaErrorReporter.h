#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Orvak::SkinEngine
{
enum class EFormulaErrorKind
{
    // A character that starts no token ("@", ";", a control character, a byte from 0x7F up). Only that
    // character is skipped and the parse goes on: on its own a lexical error does not fail the formula,
    // whose remaining tokens may still form a valid expression ("1 + @2" is 1 + 2).
    Lexical,
    // A token begun and left incomplete: "12." without a digit after the point, an unterminated 'text'
    // or #date#, a bad escape, a lone "&" or "|". Fails the formula: whatever the tokens around it would
    // make ("12.+3" as +3, "1 & 2" as 1 2, "a | -b" as a - b) is not what was written.
    IncompleteToken,
    // The tokens do not form one expression. Fails the formula.
    Syntax,
    // The formula nests deeper than the parser or the tree's consumers may go, is longer or makes more
    // nodes than a formula may (see CFormulaTree.h). Fails the formula; nothing of it is parsed further.
    Limit,
    // Memory ran out while parsing. Fails the formula.
    OutOfMemory
};

struct SFormulaError
{
    EFormulaErrorKind kind = EFormulaErrorKind::Syntax;
    size_t offset = 0; // byte offset in the formula; the formula's length for its end
    size_t line = 1;   // 1-based, counting line feeds before the offset
    size_t column = 1; // 1-based, in bytes from the start of the line
    std::string message;
};

// Collects what went wrong while parsing one formula, in the order found. Nothing is printed: the callers
// of the formula builders decide what to log.
class CFormulaErrorReporter
{
public:
    // Only the first errors are kept (a long run of garbage gives one lexical error per byte); the counts
    // keep counting.
    static constexpr size_t kMaxKeptErrors = 32;

    // Records an error found at offset in text, which gives the line and column. Never throws: when memory
    // runs out only the count goes up.
    void Report(EFormulaErrorKind kind, std::string_view text, size_t offset, std::string message) noexcept;

    [[nodiscard]] const std::vector<SFormulaError>& GetErrors() const { return m_errors; }
    [[nodiscard]] size_t GetCount(EFormulaErrorKind kind) const;
    [[nodiscard]] size_t GetTotalCount() const;

    // Whether an error that fails the formula was reported (anything but a lexical error).
    [[nodiscard]] bool HasFailure() const;

private:
    std::vector<SFormulaError> m_errors;
    size_t m_counts[5] = {};
};
} // namespace Orvak::SkinEngine
