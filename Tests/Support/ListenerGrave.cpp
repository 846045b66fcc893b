#include "Support/ListenerGrave.h"

#include "Orvak/Core/ICommand.h"

#include <atomic>
#include <cstdlib>

namespace OrvakTest
{
namespace
{
std::atomic<int> g_hits{0};

// A listener that is nothing but its table pointer, so that one stands at every 8-byte boundary of
// a buried object, wherever that object's own listeners were.
class CTripwire final : public Orvak::Core::ICommand
{
public:
    void Execute() override { ++g_hits; }
};

static_assert(sizeof(CTripwire) == alignof(CTripwire), "tripwires must tile the storage without gaps");
constexpr std::align_val_t kAlignment{alignof(std::max_align_t)};
} // namespace

CListenerGrave::~CListenerGrave()
{
    if (m_storage == nullptr)
        return;
    if (m_destroy != nullptr)
        m_destroy(m_storage);
    ::operator delete(m_storage, kAlignment);
}

void* CListenerGrave::Allocate(std::size_t size)
{
    if (m_storage != nullptr)
        std::abort(); // one object per grave
    m_size = (size + sizeof(CTripwire) - 1) / sizeof(CTripwire) * sizeof(CTripwire);
    m_storage = ::operator new(m_size, kAlignment);
    return m_storage;
}

void CListenerGrave::Bury()
{
    if (m_destroy == nullptr)
        return;
    m_destroy(m_storage);
    m_destroy = nullptr;
    // Tripwires have nothing to clean up, so they are never destroyed.
    auto* bytes = static_cast<unsigned char*>(m_storage);
    for (std::size_t offset = 0; offset < m_size; offset += sizeof(CTripwire))
        new (bytes + offset) CTripwire;
    m_hitsBefore = g_hits.load();
}

int CListenerGrave::Hits() const
{
    return m_storage != nullptr && m_destroy == nullptr ? g_hits.load() - m_hitsBefore : 0;
}
} // namespace OrvakTest
