#include "Orvak/Serialization/CXmlListDocument.h"

#include "Orvak/Serialization/CXmlBaseDataObject.h"
#include "Orvak/Serialization/CXmlDataObject.h"
#include "Orvak/Serialization/CXmlDocHolder.h"
#include "Orvak/Serialization/IDeSerialize.h"
#include "Orvak/Serialization/XmlDocumentText.h"

#include <tinyxml.h>

#include <cstring>
#include <memory>
#include <vector>

namespace Orvak::Serialization
{
namespace
{
// The stream an item's reader is given. The item is parsed at the first read, so that a reader that
// only learns whether the item is there (a walk over a list) parses nothing.
class CListItemStream final : public IReadDataStream
{
public:
    explicit CListItemStream(std::string_view text) : m_text(text) {}

    bool ReadBool(const char* name, bool& value) const override { return Parsed().ReadBool(name, value); }
    bool ReadInt(const char* name, int& value) const override { return Parsed().ReadInt(name, value); }
    bool ReadFloat(const char* name, float& value) const override { return Parsed().ReadFloat(name, value); }
    bool ReadDouble(const char* name, double& value) const override { return Parsed().ReadDouble(name, value); }
    bool ReadString(const char* name, char*& value) const override { return Parsed().ReadString(name, value); }
    bool ReadData(const char* name, void*& data, int& size) const override
    {
        return Parsed().ReadData(name, data, size);
    }
    bool ReadObject(const char* name, IDeSerialize& object) const override
    {
        return Parsed().ReadObject(name, object);
    }
    [[nodiscard]] int GetItemCount() const override { return Parsed().GetItemCount(); }

private:
    const CXmlBaseDataObject& Parsed() const
    {
        if (!m_stream)
        {
            m_document = std::make_unique<TiXmlDocument>();
            m_document->Parse(std::string(m_text).c_str(), nullptr, TIXML_ENCODING_LEGACY);
            // The load parsed the item once already; without an element every read fails.
            TiXmlElement* element = m_document->Error() ? nullptr : m_document->RootElement();
            m_stream = std::make_unique<CXmlBaseDataObject>(element, CXmlBaseDataObject::kNamedElements);
        }
        return *m_stream;
    }

    std::string_view m_text;
    mutable std::unique_ptr<TiXmlDocument> m_document;
    mutable std::unique_ptr<CXmlBaseDataObject> m_stream;
};
} // namespace

CXmlListDocument::CXmlListDocument() = default;

CXmlListDocument::~CXmlListDocument() = default;

void CXmlListDocument::Forget()
{
    m_items.clear();
    m_slots.clear();
    m_text.clear();
}

const CXmlListDocument::SItem* CXmlListDocument::Find(std::string_view name) const
{
    if (m_slots.empty())
        return nullptr;
    const size_t hash = std::hash<std::string_view>{}(name);
    const size_t mask = m_slots.size() - 1;
    for (size_t at = hash & mask;; at = (at + 1) & mask)
    {
        const SSlot& slot = m_slots[at];
        if (slot.item == 0)
            return nullptr;
        const SItem& item = m_items[slot.item - 1];
        if (slot.hash == static_cast<uint32_t>(hash) && item.nameLength == name.size() &&
            m_text.compare(item.start + 1, item.nameLength, name) == 0)
            return &item;
    }
}

void CXmlListDocument::Index(uint32_t index)
{
    const SItem& item = m_items[index];
    const std::string_view name(m_text.data() + item.start + 1, item.nameLength);
    const size_t hash = std::hash<std::string_view>{}(name);
    const size_t mask = m_slots.size() - 1;
    for (size_t at = hash & mask;; at = (at + 1) & mask)
    {
        SSlot& slot = m_slots[at];
        if (slot.item == 0)
        {
            slot = {index + 1, static_cast<uint32_t>(hash)};
            return;
        }
        const SItem& other = m_items[slot.item - 1];
        if (slot.hash == static_cast<uint32_t>(hash) && other.nameLength == item.nameLength &&
            m_text.compare(other.start + 1, other.nameLength, name) == 0)
            return;
    }
}

bool CXmlListDocument::LoadDocument(std::string text)
{
    Forget();
    CXmlDocHolder::KeepWhiteSpace();
    std::string rootName;
    if (!XmlDocumentText::Prepare(text, CXmlDataObject::kMaxNestingDepth, CXmlBaseDataObject::kMaxAttributesPerElement,
                                  &rootName))
        return false;
    std::vector<SItem> items;
    const auto onItem = [&items](size_t start, size_t end) {
        items.push_back({static_cast<uint32_t>(start), static_cast<uint32_t>(end - start), 0});
    };
    // The file size limit keeps every offset within 32 bits.
    if (text.size() > CXmlDataObject::kMaxFileSize ||
        !XmlDocumentText::ForEachChild(text, CXmlDataObject::kMaxNestingDepth,
                                       CXmlBaseDataObject::kMaxAttributesPerElement, onItem))
        return false;

    // The document without its items (the declaration, the root's tags and what lies between the
    // items) is parsed as the whole would be; it must then hold no element but the root. An empty
    // comment stands where each item stood: the texts on either side of an item stay two texts, as
    // they are in the whole ("&" before an item and "#" after it are no reference).
    std::string outline;
    size_t at = 0;
    for (const SItem& item : items)
    {
        outline.append(text, at, item.start - at);
        outline += "<!---->";
        at = item.start + item.length;
    }
    outline.append(text, at, std::string::npos);
    TiXmlDocument document;
    document.Parse(outline.c_str(), nullptr, TIXML_ENCODING_LEGACY);
    const TiXmlElement* root = document.Error() ? nullptr : document.RootElement();
    if (root == nullptr || root->FirstChildElement() != nullptr || root->ValueStr() != rootName)
        return false;

    // Each item parses alone as it parses inside the document: it must be one element and nothing
    // else, named as the text names it. The root's end tag follows every item, so the byte after one
    // is always there to end it for the parser a moment.
    for (SItem& item : items)
    {
        if (item.start + item.length >= text.size())
            return false;
        char& after = text[item.start + item.length];
        const char kept = after;
        after = '\0';
        document.Clear();
        document.Parse(text.c_str() + item.start, nullptr, TIXML_ENCODING_LEGACY);
        after = kept;
        const TiXmlElement* element = document.Error() ? nullptr : document.RootElement();
        const size_t nameLength = element != nullptr ? element->ValueStr().size() : 0;
        if (element == nullptr || document.FirstChild() != element || document.LastChild() != element ||
            nameLength + 1 >= item.length || text.compare(item.start + 1, nameLength, element->ValueStr()) != 0)
            return false;
        item.nameLength = static_cast<uint32_t>(nameLength);
    }

    m_text = std::move(text);
    m_items = std::move(items);
    size_t slots = 16;
    while (slots < m_items.size() * 2)
        slots *= 2;
    m_slots.assign(slots, SSlot{0, 0});
    for (uint32_t index = 0; index < m_items.size(); ++index)
        Index(index);
    return true;
}

bool CXmlListDocument::LoadFromText(const char* text, int length)
{
    if (text == nullptr || length < 0)
        return LoadDocument(std::string());
    const size_t size = length == 0 ? std::strlen(text) : strnlen(text, static_cast<size_t>(length));
    return LoadDocument(std::string(text, size));
}

bool CXmlListDocument::LoadFromFile(const char* path)
{
    std::string text;
    if (!XmlDocumentText::ReadFile(path, CXmlDataObject::kMaxFileSize, text))
        return LoadDocument(std::string());
    return LoadDocument(std::move(text));
}

template <class TRead>
bool CXmlListDocument::ReadItem(const char* name, const TRead& read) const
{
    if (name == nullptr)
        return false;
    const SItem* found = Find(name);
    if (found == nullptr)
        return false;
    // The item alone inside a root of its own, read as the whole document's root would read it.
    std::string text = "<Item>";
    text.append(m_text, found->start, found->length);
    text += "</Item>";
    TiXmlDocument document;
    document.Parse(text.c_str(), nullptr, TIXML_ENCODING_LEGACY);
    TiXmlElement* holder = document.Error() ? nullptr : document.RootElement();
    if (holder == nullptr)
        return false;
    const CXmlBaseDataObject stream(holder, CXmlBaseDataObject::kNamedElements);
    return read(stream);
}

bool CXmlListDocument::ReadBool(const char* name, bool& value) const
{
    return ReadItem(name, [&](const CXmlBaseDataObject& item) { return item.ReadBool(name, value); });
}

bool CXmlListDocument::ReadInt(const char* name, int& value) const
{
    return ReadItem(name, [&](const CXmlBaseDataObject& item) { return item.ReadInt(name, value); });
}

bool CXmlListDocument::ReadFloat(const char* name, float& value) const
{
    return ReadItem(name, [&](const CXmlBaseDataObject& item) { return item.ReadFloat(name, value); });
}

bool CXmlListDocument::ReadDouble(const char* name, double& value) const
{
    return ReadItem(name, [&](const CXmlBaseDataObject& item) { return item.ReadDouble(name, value); });
}

bool CXmlListDocument::ReadString(const char* name, char*& value) const
{
    return ReadItem(name, [&](const CXmlBaseDataObject& item) { return item.ReadString(name, value); });
}

bool CXmlListDocument::ReadData(const char* name, void*& data, int& size) const
{
    return ReadItem(name, [&](const CXmlBaseDataObject& item) { return item.ReadData(name, data, size); });
}

bool CXmlListDocument::ReadObject(const char* name, IDeSerialize& object) const
{
    if (name == nullptr)
        return false;
    const SItem* found = Find(name);
    if (found == nullptr)
        return false;
    const CListItemStream item(std::string_view(m_text).substr(found->start, found->length));
    return object.DeSerialize(item);
}

int CXmlListDocument::GetItemCount() const
{
    return static_cast<int>(m_items.size());
}
} // namespace Orvak::Serialization
