/*
 * Shares native fonts between users whose descriptions agree in the key fields. GetFont finds or
 * makes an entry and counts one share; ReleaseFont finds it again by key, so it needs the key
 * fields as they were when the font was asked for.
 */
#include "Orvak/Graphics/CFontManager.h"
#include "Orvak/Graphics/CFont.h"
#include "Orvak/Graphics/CFontDescription.h"
#include "Orvak/Graphics/CSharedNativeRef.h"

#include <cstring>

namespace Orvak::Graphics
{
namespace
{
// Equal keys must hash alike. They do, as the hash covers just the face name, compared here too;
// sizes of one face collide and are told apart by this test.
bool KeysEqual(const IFontDescription& a, const IFontDescription& b)
{
    return std::strcmp(a.GetFaceName(), b.GetFaceName()) == 0 && a.GetEscapement() == b.GetEscapement() &&
           a.GetHeight() == b.GetHeight() && a.GetWeight() == b.GetWeight() && a.IsItalic() == b.IsItalic();
}
} // namespace

std::size_t CFontManager::SKeyHash::operator()(const CFontDescription& key) const
{
    return HashKey(key);
}

bool CFontManager::SKeyEqual::operator()(const CFontDescription& a, const CFontDescription& b) const
{
    return KeysEqual(a, b);
}

CFontManager::CFontManager() : m_table(std::make_unique<Table>()) {}

CFontManager::~CFontManager() = default;

CFontManager& CFontManager::GetInstance()
{
    static CFontManager manager;
    return manager;
}

std::size_t CFontManager::HashKey(const IFontDescription& description)
{
    // Unsigned arithmetic: the hash wraps instead of overflowing.
    std::size_t hash = 0;
    // "Ab" gives 65, then 5 * 65 + 98 = 423. The signed char cast gives bytes above 127 the same
    // value whether plain char is signed or not.
    for (const char* c = description.GetFaceName(); *c != '\0'; ++c)
        hash = 5 * hash + static_cast<std::size_t>(static_cast<signed char>(*c));
    return hash;
}

CFontManager::Table::const_iterator CFontManager::Find(const IFontDescription& description) const
{
    // The table looks keys up as descriptions; a plain copy of the asked one serves as the probe.
    return m_table->find(CFontDescription(description));
}

NativeFont CFontManager::GetFont(const IFontDescription& description)
{
    const auto found = Find(description);
    if (found != m_table->end())
    {
        found->second->AddRef();
        return found->second->GetFont();
    }
    // Detached, so that the temporary CFont does not release the font the new record takes over.
    NativeFont native = CFont(description).DetachNativeFont();
    m_table->emplace(CFontDescription(description), new CSharedNativeRef(native, 1));
    return native;
}

void CFontManager::ReleaseFont(const IFontDescription& description)
{
    const auto found = Find(description);
    if (found == m_table->end())
        return;
    CSharedNativeRef* record = found->second;
    // Erased before the last share goes, so the table never points to a record already given up;
    // with two shares the entry stays and counts one.
    if (record->GetCount() == 1)
        m_table->erase(found);
    record->Release();
}

int CFontManager::GetShareCount(const IFontDescription& description) const
{
    const auto found = Find(description);
    return found != m_table->end() ? found->second->GetCount() : 0;
}

std::size_t CFontManager::GetEntryCount() const
{
    return m_table->size();
}
} // namespace Orvak::Graphics
