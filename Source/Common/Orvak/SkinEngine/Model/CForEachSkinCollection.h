#pragma once

#include "Orvak/Core/TCommand.h"
#include "Orvak/SkinEngine/Model/CSkinCollectionBase.h"

#include <climits>
#include <vector>

namespace Orvak::SkinEngine
{
// The collection of a FOREACH element: as many items as the smallest of its source collections (0
// without a source). Item i also receives, for every source s, "s_<item name>" = "s[i]".
class CForEachSkinCollection : public CSkinCollectionBase
{
public:
    explicit CForEachSkinCollection(const char* prefix) : CSkinCollectionBase(prefix) {}
    // Disconnects, then removes its items.
    ~CForEachSkinCollection() override;

    // Follows the source from now on; the source must stay alive until Disconnect.
    void AddSource(const char* id, DataModel::IConstCollection& source);
    // Disconnects the items, stops following the sources and forgets them.
    void Disconnect() override;
    // Appends the sources followed, each by its most derived part.
    void ListSources(std::vector<const void*>& sources) const;

protected:
    void AddItemAttributes(Containers::CNamedAttributes& attributes, int index) override;

private:
    struct SSource
    {
        Core::CCharString id;
        DataModel::IConstCollection* collection;
    };

    [[nodiscard]] int SmallestSourceCount() const;
    // Before a source removes items, the items that name them let go, within a change of this
    // collection's items held open until the source's change is over.
    void OnSourceCountChanging(int count);
    void OnSourceCountChanged();
    void CloseHeldChanges();

    std::vector<SSource> m_sources;
    // The changes opened on the factory for sources that are shrinking.
    int m_heldChanges = 0;
    // The first item let go for a shrinking source and not deleted yet.
    static constexpr int kNoneLetGo = INT_MAX;
    int m_letGoFrom = kNoneLetGo;
    Core::TArgCommand<CForEachSkinCollection, int> m_countChangingListener{
        this, &CForEachSkinCollection::OnSourceCountChanging};
    Core::TCommand<CForEachSkinCollection> m_countChangedListener{this, &CForEachSkinCollection::OnSourceCountChanged};
};
} // namespace Orvak::SkinEngine
