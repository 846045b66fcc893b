#pragma once

#include "Orvak/Serialization/IReadWriteDataStream.h"

#include <atomic>

class TiXmlElement;

namespace Orvak::Serialization
{
// The data stream over one XML element: its items live in the element's children or attributes,
// according to the layout. Scalars are held as text, numbers in the "C" conventions whatever the
// user's locale; data blocks as Base64. A write removes the earlier item of its name and appends the
// new one, so a rewritten item moves to the end. With no element every read and write fails.
class CXmlChildIndex;

// Items are found by name in constant time however many the element holds, so that a reader that
// walks a long list item by item stays linear in the document's size.
class CXmlBaseDataObject : public virtual IReadWriteDataStream
{
public:
    // Each item is a child element tagged with its name; nested objects are child elements holding
    // their own items. The layout of saved state, presets and settings.
    static constexpr int kNamedElements = 0;
    // Each item is a child element tagged by its kind ("BOOL", "INTEGER", "FLOAT", "DOUBLE", "STRING",
    // "DATA", "OBJECT") with its name in the attribute "name".
    static constexpr int kTypedElements = 1;
    // Each scalar is an attribute of the element; nested objects are child elements tagged by name.
    static constexpr int kAttributes = 2;

    // The attributes one element may carry. The parser checks each new attribute against all those
    // before it, so an element with many of them costs their square: documents with more on any
    // element are refused, and an attribute write past it fails. Saved state, presets and settings
    // carry none; this stays far above any document of ours.
    static constexpr int kMaxAttributesPerElement = 256;

    // The element stays owned by its document. Any other layout value leaves the object without an
    // element.
    CXmlBaseDataObject(TiXmlElement* element, int layout);
    ~CXmlBaseDataObject() override;
    CXmlBaseDataObject(const CXmlBaseDataObject&) = delete;
    CXmlBaseDataObject& operator=(const CXmlBaseDataObject&) = delete;

    // Numeric reads are false, and leave the value alone, when the text holds no number of that kind.
    bool ReadBool(const char* name, bool& value) const override;
    bool ReadInt(const char* name, int& value) const override;
    bool ReadFloat(const char* name, float& value) const override;
    bool ReadDouble(const char* name, double& value) const override;
    // An item without text reads as the empty text.
    bool ReadString(const char* name, char*& value) const override;
    // An item without text reads as an empty block (null, size 0); a text that is not Base64 gives
    // false.
    bool ReadData(const char* name, void*& data, int& size) const override;
    bool ReadObject(const char* name, IDeSerialize& object) const override;
    [[nodiscard]] int GetItemCount() const override;

    virtual bool HasValue(const char* name) const;

    // Where the name becomes a tag or an attribute name it must be a valid XML name (a letter or '_'
    // first, then letters, digits, '_', '-', '.' or ':'); otherwise the write is refused, so that a
    // bad name can never make the saved document unreadable.
    bool WriteBool(const char* name, const bool& value) override;
    bool WriteInt(const char* name, const int& value) override;
    bool WriteFloat(const char* name, const float& value) override;
    bool WriteDouble(const char* name, const double& value) override;
    bool WriteString(const char* name, const char* value) override;
    bool WriteData(const char* name, const void* data, int size) override;
    // The new element stays with whatever the object wrote; the result is the object's own.
    bool WriteObject(const char* name, const ISerialize& object) override;

    // Removes the first item of that name, if any; false only when there is no element.
    virtual bool RemoveValue(const char* name);
    // Removes every item (in kAttributes, every attribute too).
    virtual void Clear();

    // A letter (or any byte of 128 and above) or '_' first, then those, digits, '-', '.' or ':'.
    [[nodiscard]] static bool IsXmlName(const char* name);

protected:
    void SetElement(TiXmlElement* element);
    [[nodiscard]] TiXmlElement* GetElement() const;

private:
    template <class T>
    bool WriteNumber(const char* name, const T& value, const char* typedTag);
    template <class T>
    bool ReadNumber(const char* name, T& value) const;
    bool WriteText(const char* name, const char* text, const char* typedTag);
    TiXmlElement* FindElement(const char* name) const;
    // Every change to the element's children goes through these, so that the index follows.
    void AppendChild(TiXmlElement* child);
    void RemoveChild(TiXmlElement* child);
    void ClearChildren();
    const char* FindText(const char* name) const;
    bool IsValidItemName(const char* name) const;

    TiXmlElement* m_element;
    int m_layout;
    // Created and built on the first lookup in an element of many children (an object over a small
    // element, as most nested ones are, never makes one); const readers share it.
    CXmlChildIndex& BuildIndex(TiXmlElement& element) const;
    mutable std::atomic<CXmlChildIndex*> m_index{nullptr};
};
} // namespace Orvak::Serialization
