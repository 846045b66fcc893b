#pragma once

#include <atomic>
#include <mutex>
#include <string_view>
#include <unordered_map>

class TiXmlElement;

namespace Orvak::Serialization
{
// The children of one element by item name, so that looking items up by name costs the same for a
// document of a hundred thousand items as for one of ten: a list read item by item stays linear in
// its size. The names are views into the children's own texts; the index follows every child added
// or removed, and is dropped when the element is replaced or cleared. Readers of one unchanging element may build and use it from several
// threads at once; a drop, like any write to the element, is for its writer alone.
class CXmlChildIndex
{
public:
    // Children whose name is the value of this attribute; null for children named by their tag.
    explicit CXmlChildIndex(const char* nameAttribute);

    // Indexes every child of the element, once; the first of several of one name is the one found.
    void Build(TiXmlElement& element);
    void Drop();
    // A child appended to the element.
    void Added(TiXmlElement& child);
    // A child about to leave the element: the next child of its name, if any, takes its place.
    void Removing(TiXmlElement& child);
    [[nodiscard]] bool IsBuilt() const { return m_built.load(std::memory_order_acquire); }
    [[nodiscard]] TiXmlElement* Find(const char* name) const;

private:
    [[nodiscard]] const char* NameOf(const TiXmlElement& child) const;

    const char* m_nameAttribute;
    std::unordered_map<std::string_view, TiXmlElement*> m_children;
    std::atomic<bool> m_built{false};
    std::mutex m_building;
};
} // namespace Orvak::Serialization
