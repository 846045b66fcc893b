#pragma once

#include <cstddef>

namespace Orvak::SkinEngine
{
// Keeps the recursion of a parse off the end of its thread's stack.
//
// The parser's counted bounds (replay nesting, definition chains, nested files) keep a parse within a
// few hundred kilobytes, but the stack each level takes depends on the build, and some hosts open editors
// on threads with little stack. Every point where the parse goes one level deeper asks IsExhausted first
// and refuses that level when the thread is within kMargin of the end of its stack.
//
// The bounds are noted once per thread (a thread's stack never moves); where they cannot be known, or the
// caller runs on another stack than the thread's own, there is no guard and only the counted bounds hold.
class CStackGuard
{
public:
    // Stack kept free below the deepest level that may start: what one level, the element handlers it
    // calls and the XML reader of a nested file take before the next check, with room to spare.
    static constexpr size_t kMargin = 64 * 1024;

    // Notes the calling thread's stack bounds if they are not known yet; a parse calls it when it starts,
    // so that no check deep inside it pays for the lookup.
    static void NoteThreadStack();

    // True when the caller's frame is within kMargin of the end of the thread's stack.
    [[nodiscard]] static bool IsExhausted();
};
} // namespace Orvak::SkinEngine
