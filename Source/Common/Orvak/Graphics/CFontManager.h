#pragma once

#include "Orvak/Graphics/NativeHandles.h"

#include <cstddef>
#include <memory>
#include <unordered_map>

namespace Orvak::Graphics
{
class CFontDescription;
class CSharedNativeRef;
class IFontDescription;

// The process-wide cache of native fonts: one native font per distinct key, counted per user.
// Keys are equal when face name (byte for byte), escapement, height, weight and italic agree; width,
// quality, underline and strike-out do not change the native font and so share it. The drawing
// thread only: the cache is not locked.
class CFontManager
{
public:
    CFontManager();
    CFontManager(const CFontManager&) = delete;
    CFontManager& operator=(const CFontManager&) = delete;
    // Frees the keys and the table; entries still in use stay with their users.
    virtual ~CFontManager();

    // Made on first use, destroyed at exit.
    [[nodiscard]] static CFontManager& GetInstance();

    // The native font of the description's key: one more share of an existing entry, or a new entry
    // with one share.
    virtual NativeFont GetFont(const IFontDescription& description);
    // Gives one share of the key's entry back; the last one removes the entry and releases its
    // native font. A key without an entry changes nothing.
    virtual void ReleaseFont(const IFontDescription& description);

    // The shares of the key's entry; 0 when there is none.
    [[nodiscard]] int GetShareCount(const IFontDescription& description) const;
    [[nodiscard]] std::size_t GetEntryCount() const;

    // The key's hash, over the face name alone: h = 5 * h + c for each byte (a signed char).
    [[nodiscard]] static std::size_t HashKey(const IFontDescription& description);

private:
    struct SKeyHash
    {
        std::size_t operator()(const CFontDescription& key) const;
    };
    struct SKeyEqual
    {
        bool operator()(const CFontDescription& a, const CFontDescription& b) const;
    };
    using Table = std::unordered_map<CFontDescription, CSharedNativeRef*, SKeyHash, SKeyEqual>;

    [[nodiscard]] Table::const_iterator Find(const IFontDescription& description) const;

    std::unique_ptr<Table> m_table;
};
} // namespace Orvak::Graphics
