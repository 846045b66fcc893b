#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>

namespace Orvak::Graphics
{
// The decoded pixels that one skin's pictures may hold together. Each picture counts once, by the file
// it is (or the pair of files of a picture with an alpha picture), however often and under whatever
// spelling the skin names it. A picture that would pass the limit is left out, and the budget notes
// that one was, for the caller to say so.
class CPictureBudget
{
public:
    // Far above any real skin (the factory skin's 90 pictures hold about 1.2 million pixels), and no
    // more than 128 MiB of pixels: skins are untrusted, and a few kilobytes of PNG decode to 64 MiB.
    static constexpr int64_t kSkinPixels = int64_t{1} << 25;

    explicit CPictureBudget(int64_t limit = kSkinPixels) : m_limit(limit) {}

    // Whether the picture under the key is counted already or fits beside what is.
    [[nodiscard]] bool Fits(const std::string& key, int64_t pixels) const;
    // Counts the picture when it fits (once); false, and the refusal noted, when it does not.
    bool Admit(const std::string& key, int64_t pixels);

    // Why a picture was left out: past what the budget may still hold, or past what one picture may
    // hold before any budget sees it (the decoders' own limits).
    enum class ERefusal
    {
        kPastBudget,
        kPastDecoderLimit
    };
    // Notes that the picture under the key was left out for this budget.
    void Refuse(const std::string& key, ERefusal reason = ERefusal::kPastBudget);
    // How many requests left a picture out so far: a request that changes it left one out.
    [[nodiscard]] int GetRefusalCount() const { return m_refusals; }
    [[nodiscard]] ERefusal GetLastRefusal() const { return m_lastRefusal; }
    // Whether the picture last left out is to be named: true once for each picture (whatever its
    // spelling), so that a picture many widgets ask for is named once.
    bool NameLastRefusal();

    [[nodiscard]] int64_t GetLimit() const { return m_limit; }
    void SetLimit(int64_t limit) { m_limit = limit; }
    [[nodiscard]] int64_t GetHeld() const { return m_held; }
    // Nothing counted, refused or named; the limit stays.
    void Clear();

private:
    int64_t m_limit;
    int64_t m_held = 0;
    int m_refusals = 0;
    ERefusal m_lastRefusal = ERefusal::kPastBudget;
    std::string m_lastRefusedKey;
    std::unordered_set<std::string> m_counted;
    std::unordered_set<std::string> m_named;
};
} // namespace Orvak::Graphics
