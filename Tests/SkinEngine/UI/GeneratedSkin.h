#pragma once

#include <cstdint>
#include <string>

namespace OrvakTest
{
// Skins made from a seed, for comparing a shown skin whose counts change with the same skin built at its
// final counts. Each holds one counted COLLECTION "c" somewhere in a tree of rows, columns, layer stacks,
// tables and pages, among pictures (plain, stretched, tiled, translucent) and texts (single lines and
// wrapped), with margins, spacing, alignments, flex, percent and fixed sizes, hidden groups and widgets;
// its items may hold collections of their own, a FOREACH may follow it, and a collection of fixed count
// may stand beside it. "@C@" stands for the count it is built at: the COLLECTION's count and the default
// of the persistent parameter "n" (0 to 30) that a link makes its count. Where the count follows a model
// value, "@V@" stands for that value's default: the parameter "v" (0 to 1), which a link also carries to
// the count (`kFollowedValueScale` times it).
struct SGeneratedSkin
{
    std::string text;
    // The skin's elements as the generator chose them, a line, for a failure to show.
    std::string outline;
};

constexpr int kFollowedValueScale = 8;

SGeneratedSkin GenerateSkin(uint64_t seed, bool countFollowsAValue);

// The text with every "@C@" given the count and every "@V@" the value.
std::string AtCount(std::string text, int count, float value = 0.0f);

// A small generator of numbers from a seed, the same on every platform and library. C++ leaves the order
// open in which the operands of most operators and the arguments of a call are evaluated: code that draws
// from it draws once an expression, so that a seed gives the same skin whatever the compiler.
class CSeededNumbers
{
public:
    explicit CSeededNumbers(uint64_t seed) : m_state(seed) {}
    uint64_t Next();
    // An integer from `low` to `high`, both included.
    int Between(int low, int high);
    // True once in `n` draws, on average.
    bool OneIn(int n) { return Between(1, n) == 1; }

private:
    uint64_t m_state;
};
} // namespace OrvakTest
