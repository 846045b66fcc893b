#include "Support/ListenerGrave.h"

#include "Orvak/Core/ICommand.h"

#include <atomic>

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
    if (!m_buried)
        DestroyAll();
    for (const SPlot& plot : m_plots)
        ::operator delete(plot.storage, kAlignment);
}

CListenerGrave::SPlot& CListenerGrave::Allocate(std::size_t size)
{
    const std::size_t rounded = (size + sizeof(CTripwire) - 1) / sizeof(CTripwire) * sizeof(CTripwire);
    m_plots.push_back(SPlot{::operator new(rounded, kAlignment), rounded, nullptr});
    return m_plots.back();
}

void CListenerGrave::Bury()
{
    if (m_buried)
        return;
    m_buried = true;
    DestroyAll();
    // Tripwires have nothing to clean up, so they are never destroyed.
    for (const SPlot& plot : m_plots)
    {
        auto* bytes = static_cast<unsigned char*>(plot.storage);
        for (std::size_t offset = 0; offset < plot.size; offset += sizeof(CTripwire))
            new (bytes + offset) CTripwire;
    }
    m_hitsBefore = g_hits.load();
}

void CListenerGrave::DestroyAll()
{
    for (auto plot = m_plots.rbegin(); plot != m_plots.rend(); ++plot)
    {
        if (plot->destroy != nullptr)
            plot->destroy(plot->storage);
    }
}

int CListenerGrave::Hits() const
{
    return m_buried ? g_hits.load() - m_hitsBefore : 0;
}
} // namespace OrvakTest
