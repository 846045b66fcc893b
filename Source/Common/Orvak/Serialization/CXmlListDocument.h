#pragma once

#include "Orvak/Serialization/IReadDataStream.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Orvak::Serialization
{
// A document of many items (a bank of presets) in the kNamedElements layout, read as CXmlDataObject
// reads it but parsed one item at a time: what is kept is the document's text and where each item
// lies in it, not a tree of the whole, so that a document of a hundred thousand items costs little
// more memory than its text. A read parses the item it names.
//
// A load refuses every document CXmlDataObject refuses: its text is checked as that one's is, and
// every item is parsed once, so that damage anywhere refuses the whole and a read never meets an
// item that does not parse. Reads may run on several threads at once; a load is for one thread, with
// no read under way.
class CXmlListDocument final : public IReadDataStream
{
public:
    CXmlListDocument();
    ~CXmlListDocument() override;
    CXmlListDocument(const CXmlListDocument&) = delete;
    CXmlListDocument& operator=(const CXmlListDocument&) = delete;

    // Replaces the document; until a load succeeds again every read fails.
    bool LoadFromFile(const char* path);
    // Reads `length` bytes of the text, or up to its first NUL when length is 0.
    bool LoadFromText(const char* text, int length);

    bool ReadBool(const char* name, bool& value) const override;
    bool ReadInt(const char* name, int& value) const override;
    bool ReadFloat(const char* name, float& value) const override;
    bool ReadDouble(const char* name, double& value) const override;
    bool ReadString(const char* name, char*& value) const override;
    bool ReadData(const char* name, void*& data, int& size) const override;
    bool ReadObject(const char* name, IDeSerialize& object) const override;
    [[nodiscard]] int GetItemCount() const override;

private:
    struct SItem
    {
        uint32_t start;
        uint32_t length;
        uint32_t nameLength;
    };
    // A slot of the index: an item's place in m_items plus one (0 for a free slot), and bits of its
    // name's hash, so that a probe rarely looks at the text.
    struct SSlot
    {
        uint32_t item;
        uint32_t hash;
    };

    bool LoadDocument(std::string text);
    void Forget();
    // The item of that name (the first, when several share it), or null.
    [[nodiscard]] const SItem* Find(std::string_view name) const;
    // Indexes m_items[index] unless an earlier item has its name.
    void Index(uint32_t index);
    // Parses the item of that name and lets `read` read it from a stream holding it alone; false
    // without the item.
    template <class TRead>
    bool ReadItem(const char* name, const TRead& read) const;

    std::string m_text;
    // Every item in the order of the text, and an open-addressing index over their names.
    std::vector<SItem> m_items;
    std::vector<SSlot> m_slots;
};
} // namespace Orvak::Serialization
