/*
 * Presents one TinyXML element as a stream of named items in one of three layouts: children tagged
 * with the item's name, children tagged by kind with the name in an attribute, or attributes of
 * the element itself. Numbers pass through text streams, data blocks through Base64, and nested
 * objects through another instance wrapped around a child element. Lookups scan the children until
 * there are too many, then use an index. Children must be added and removed through AppendChild,
 * RemoveChild and ClearChildren, which keep that index in step with the element.
 */
#include "Orvak/Serialization/CXmlBaseDataObject.h"

#include "Orvak/Serialization/Base64.h"
#include "Orvak/Serialization/CXmlChildIndex.h"
#include "Orvak/Serialization/IDeSerialize.h"
#include "Orvak/Serialization/ISerialize.h"

#include <tinyxml.h>

#include <climits>
#include <cstring>
#include <locale>
#include <memory>
#include <sstream>
#include <string>

namespace Orvak::Serialization
{
namespace
{
const char* const kNameAttribute = "name";
// Below this many children a scan is cheaper than building the index.
constexpr int kIndexedChildren = 16;

bool IsNameStart(unsigned char c)
{
    // Bytes of 128 and above are the parts of non-ASCII letters; the parser takes them as letters.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 0x80;
}

bool IsNameChar(unsigned char c)
{
    return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == ':';
}

// Formatting precision of each kind: its reliable decimal digits plus five, so that every finite value
// reads back exactly.
template <class T>
struct SNumberText;

template <>
struct SNumberText<bool>
{
    static constexpr int kPrecision = 5;
    static constexpr const char* kTag = "BOOL";
    static bool Widen(bool v) { return v; }
};

template <>
struct SNumberText<int>
{
    static constexpr int kPrecision = 14;
    static constexpr const char* kTag = "INTEGER";
    static int Widen(int v) { return v; }
};

template <>
struct SNumberText<float>
{
    // 6 reliable digits plus 5; 9 are already enough for a float to read back exactly.
    static constexpr int kPrecision = 11;
    static constexpr const char* kTag = "FLOAT";
    // Printed through double, as %.11g prints it. A negative zero is written as 0: it reads back as
    // the same zero to every comparison, and no saved document shows "-0".
    static double Widen(float v) { return v == 0.0f ? 0.0 : v; }
};

template <>
struct SNumberText<double>
{
    static constexpr int kPrecision = 20;
    static constexpr const char* kTag = "DOUBLE";
    // The comparison also holds for -0.0, which is how a negative zero comes out as a plain 0.
    static double Widen(double v) { return v == 0.0 ? 0.0 : v; }
};

int CountAttributes(const TiXmlElement& element)
{
    int count = 0;
    for (const TiXmlAttribute* attribute = element.FirstAttribute(); attribute != nullptr;
         attribute = attribute->Next())
        ++count;
    return count;
}

// The copy includes the NUL and comes from new[], so whoever receives it must free it with
// delete[].
char* CopyText(const char* text)
{
    const size_t length = std::strlen(text);
    char* copy = new char[length + 1];
    std::memcpy(copy, text, length + 1);
    return copy;
}
} // namespace

// An empty name fails on its first byte, the NUL, so the loop starts only when there is a
// character before it. "a1" passes, while "1a" and a bare index such as "0" do not, as a digit
// cannot start a name.
bool CXmlBaseDataObject::IsXmlName(const char* name)
{
    if (name == nullptr || !IsNameStart(static_cast<unsigned char>(name[0])))
        return false;
    for (const char* c = name + 1; *c != '\0'; ++c)
        if (!IsNameChar(static_cast<unsigned char>(*c)))
            return false;
    return true;
}

CXmlBaseDataObject::CXmlBaseDataObject(TiXmlElement* element, int layout)
    : m_element(element), m_layout(layout)
{
}

CXmlBaseDataObject::~CXmlBaseDataObject()
{
    // Only the index is owned; the element is left as it is.
    delete m_index.load(std::memory_order_acquire);
}

CXmlChildIndex& CXmlBaseDataObject::BuildIndex(TiXmlElement& element) const
{
    CXmlChildIndex* index = m_index.load(std::memory_order_acquire);
    if (index == nullptr)
    {
        // Readers of one element may get here together: the first index stored is the one kept.
        auto* created = new CXmlChildIndex(m_layout == kTypedElements ? kNameAttribute : nullptr);
        // On failure compare_exchange_strong loads the stored pointer into index, so both branches
        // end with index naming the one that was kept.
        if (m_index.compare_exchange_strong(index, created, std::memory_order_acq_rel, std::memory_order_acquire))
            index = created;
        else
            delete created;
    }
    // Runs also for the thread that lost the exchange, since the index it found may have been
    // stored but not yet filled.
    index->Build(element);
    return *index;
}

void CXmlBaseDataObject::SetElement(TiXmlElement* element)
{
    // The index describes the children of the old element. Left built, it would go on answering
    // lookups with them.
    if (CXmlChildIndex* index = m_index.load(std::memory_order_acquire))
        index->Drop();
    m_element = element;
}

void CXmlBaseDataObject::AppendChild(TiXmlElement* child)
{
    // From here on the element owns the child and deletes it.
    m_element->LinkEndChild(child);
    if (CXmlChildIndex* index = m_index.load(std::memory_order_acquire))
        index->Added(*child);
}

void CXmlBaseDataObject::RemoveChild(TiXmlElement* child)
{
    // The index is told first, while the child still exists: TinyXML's RemoveChild deletes the
    // node.
    if (CXmlChildIndex* index = m_index.load(std::memory_order_acquire))
        index->Removing(*child);
    m_element->RemoveChild(child);
}

void CXmlBaseDataObject::ClearChildren()
{
    // Dropped first, because Clear deletes the children that the index points to.
    if (CXmlChildIndex* index = m_index.load(std::memory_order_acquire))
        index->Drop();
    m_element->Clear();
}

// An unknown layout is treated like a missing element: the public reads and writes get null here
// and fail, and the item count is 0.
TiXmlElement* CXmlBaseDataObject::GetElement() const
{
    const bool knownLayout = m_layout == kNamedElements || m_layout == kTypedElements || m_layout == kAttributes;
    return knownLayout ? m_element : nullptr;
}

bool CXmlBaseDataObject::IsValidItemName(const char* name) const
{
    if (name == nullptr)
        return false;
    // Typed elements carry the name in an attribute value, which is escaped when printed.
    if (m_layout == kTypedElements)
        return true;
    // In the other layouts the name becomes a tag or an attribute name and has to be valid as one.
    return IsXmlName(name);
}

TiXmlElement* CXmlBaseDataObject::FindElement(const char* name) const
{
    TiXmlElement* element = GetElement();
    if (element == nullptr || name == nullptr)
        return nullptr;
    if (const CXmlChildIndex* index = m_index.load(std::memory_order_acquire); index != nullptr && index->IsBuilt())
        return index->Find(name);
    int scanned = 0;
    for (TiXmlElement* child = element->FirstChildElement(); child != nullptr; child = child->NextSiblingElement())
    {
        // Reached at the 17th child: a match among the first 16 is returned without building
        // anything, and a smaller element is only ever scanned.
        if (++scanned > kIndexedChildren)
            return BuildIndex(*element).Find(name);
        // In the typed layout a child without the name attribute gives null here and is passed
        // over.
        const char* childName = m_layout == kTypedElements ? child->Attribute(kNameAttribute) : child->Value();
        if (childName != nullptr && std::strcmp(childName, name) == 0)
            return child;
    }
    return nullptr;
}

// Null means either that the item is missing or that its element holds no text. ReadString and
// ReadData call HasValue first to tell the two apart.
const char* CXmlBaseDataObject::FindText(const char* name) const
{
    TiXmlElement* element = GetElement();
    if (element == nullptr || name == nullptr)
        return nullptr;
    if (m_layout == kAttributes)
        return element->Attribute(name);
    const TiXmlElement* child = FindElement(name);
    return child != nullptr ? child->GetText() : nullptr;
}

int CXmlBaseDataObject::GetItemCount() const
{
    const TiXmlElement* element = GetElement();
    if (element == nullptr)
        return 0;
    int count = 0;
    // In the attribute layout plain values are attributes and nested objects are child elements,
    // so both are counted. In the others attributes are not items; a typed element's own name is
    // one of them.
    if (m_layout == kAttributes)
    {
        for (const TiXmlAttribute* attribute = element->FirstAttribute(); attribute != nullptr && count < INT_MAX;
             attribute = attribute->Next())
            ++count;
    }
    for (const TiXmlElement* child = element->FirstChildElement(); child != nullptr && count < INT_MAX;
         child = child->NextSiblingElement())
        ++count;
    return count;
}

bool CXmlBaseDataObject::HasValue(const char* name) const
{
    TiXmlElement* element = GetElement();
    if (element == nullptr || name == nullptr)
        return false;
    if (m_layout == kAttributes && element->Attribute(name) != nullptr)
        return true;
    return FindElement(name) != nullptr;
}

bool CXmlBaseDataObject::RemoveValue(const char* name)
{
    TiXmlElement* element = GetElement();
    if (element == nullptr)
        return false;
    if (name == nullptr)
        return true;
    // The attribute layout can hold a name in both places. Clearing both lets a value replace a
    // nested object of the same name, and the reverse.
    if (m_layout == kAttributes)
        element->RemoveAttribute(name);
    if (TiXmlElement* child = FindElement(name))
        RemoveChild(child);
    return true;
}

void CXmlBaseDataObject::Clear()
{
    TiXmlElement* element = GetElement();
    if (element == nullptr)
        return;
    ClearChildren();
    // Other layouts keep their attributes: a typed element carries its own name in one, and
    // without it the parent could no longer find the item.
    if (m_layout == kAttributes)
    {
        while (const TiXmlAttribute* attribute = element->FirstAttribute())
        {
            // Copied because RemoveAttribute destroys the attribute that holds the name. For the
            // same reason the loop takes the first attribute afresh each time instead of stepping
            // to the next.
            const std::string attributeName = attribute->Name();
            element->RemoveAttribute(attributeName.c_str());
        }
    }
}

// Extraction stops at the first character that does not fit, so "12abc" reads as the int 12. A
// bool must be the number 0 or 1; the word "true" fails. The output is assigned only after
// success.
template <class T>
bool CXmlBaseDataObject::ReadNumber(const char* name, T& value) const
{
    const char* text = FindText(name);
    if (text == nullptr)
        return false;
    std::istringstream stream(text);
    // Keeps the decimal point a point whatever the program's global locale is, so documents read
    // the same everywhere.
    stream.imbue(std::locale::classic());
    T number{};
    stream >> number;
    if (stream.fail())
        return false;
    value = number;
    return true;
}

bool CXmlBaseDataObject::ReadBool(const char* name, bool& value) const
{
    return ReadNumber(name, value);
}

bool CXmlBaseDataObject::ReadInt(const char* name, int& value) const
{
    return ReadNumber(name, value);
}

bool CXmlBaseDataObject::ReadFloat(const char* name, float& value) const
{
    return ReadNumber(name, value);
}

bool CXmlBaseDataObject::ReadDouble(const char* name, double& value) const
{
    return ReadNumber(name, value);
}

bool CXmlBaseDataObject::ReadString(const char* name, char*& value) const
{
    if (!HasValue(name))
        return false;
    const char* text = FindText(name);
    // An element without text reads as an empty text, never as null, so a null given to
    // WriteString comes back as "".
    value = CopyText(text != nullptr ? text : "");
    return true;
}

bool CXmlBaseDataObject::ReadData(const char* name, void*& data, int& size) const
{
    if (!HasValue(name))
        return false;
    const char* text = FindText(name);
    // An item that is there but has no text is an empty block, which is a success and not a failed
    // decode.
    if (text == nullptr)
    {
        data = nullptr;
        size = 0;
        return true;
    }
    int decodedSize = 0;
    void* decoded = Base64Decode(text, decodedSize);
    if (decoded == nullptr)
        return false;
    data = decoded;
    size = decodedSize;
    return true;
}

bool CXmlBaseDataObject::ReadObject(const char* name, IDeSerialize& object) const
{
    TiXmlElement* child = FindElement(name);
    if (child == nullptr)
        return false;
    // The nested stream takes over the parent's layout and lives only for this call, so the object
    // must not keep a reference to it.
    CXmlBaseDataObject nested(child, m_layout);
    return object.DeSerialize(nested);
}

template <class T>
bool CXmlBaseDataObject::WriteNumber(const char* name, const T& value, const char* typedTag)
{
    TiXmlElement* element = GetElement();
    if (element == nullptr || !IsValidItemName(name))
        return false;
    std::ostringstream stream;
    stream.imbue(std::locale::classic());
    // 0.1f is written with 11 digits as "0.10000000149", which reads back as the same float.
    stream.precision(SNumberText<T>::kPrecision);
    stream << SNumberText<T>::Widen(value);
    if (stream.fail())
        return false;
    const std::string text = stream.str();
    // WriteString would tag the element STRING, so the typed layout goes straight to WriteText
    // with the tag of the number's kind.
    if (m_layout == kTypedElements)
        return WriteText(name, text.c_str(), typedTag);
    // Through the virtual write, as a string item.
    return WriteString(name, text.c_str());
}

bool CXmlBaseDataObject::WriteBool(const char* name, const bool& value)
{
    return WriteNumber(name, value, SNumberText<bool>::kTag);
}

bool CXmlBaseDataObject::WriteInt(const char* name, const int& value)
{
    return WriteNumber(name, value, SNumberText<int>::kTag);
}

bool CXmlBaseDataObject::WriteFloat(const char* name, const float& value)
{
    return WriteNumber(name, value, SNumberText<float>::kTag);
}

bool CXmlBaseDataObject::WriteDouble(const char* name, const double& value)
{
    return WriteNumber(name, value, SNumberText<double>::kTag);
}

bool CXmlBaseDataObject::WriteText(const char* name, const char* text, const char* typedTag)
{
    TiXmlElement* element = GetElement();
    if (element == nullptr || !IsValidItemName(name))
        return false;
    // The text must not point into the item being replaced, which is destroyed here. In the
    // element layouts the new child goes to the end, so rewriting an item moves it there.
    RemoveValue(name);
    if (m_layout == kAttributes)
    {
        // Counted after the removal, so that an element at the limit still accepts a new value for
        // an attribute it already has.
        if (CountAttributes(*element) >= kMaxAttributesPerElement)
            return false;
        element->SetAttribute(name, text);
        return true;
    }
    auto child = std::make_unique<TiXmlElement>(m_layout == kTypedElements ? typedTag : name);
    if (m_layout == kTypedElements)
        child->SetAttribute(kNameAttribute, name);
    child->LinkEndChild(new TiXmlText(text));
    AppendChild(child.release());
    return true;
}

bool CXmlBaseDataObject::WriteString(const char* name, const char* value)
{
    return WriteText(name, value != nullptr ? value : "", "STRING");
}

bool CXmlBaseDataObject::WriteData(const char* name, const void* data, int size)
{
    if (GetElement() == nullptr || !IsValidItemName(name))
        return false;
    if (size < 0 || (size > 0 && data == nullptr))
        return false;
    // Encoded before WriteText removes the old item, so a failed encoding leaves that item in
    // place.
    std::unique_ptr<char[]> text(Base64Encode(static_cast<const unsigned char*>(data), static_cast<unsigned>(size)));
    if (!text)
        return false;
    return WriteText(name, text.get(), "DATA");
}

// The child is linked before the object writes into it and stays there when the object's Serialize
// fails; only the result tells of the failure. Even in the attribute layout the object becomes a
// child element.
bool CXmlBaseDataObject::WriteObject(const char* name, const ISerialize& object)
{
    TiXmlElement* element = GetElement();
    if (element == nullptr || !IsValidItemName(name))
        return false;
    RemoveValue(name);
    auto child = std::make_unique<TiXmlElement>(m_layout == kTypedElements ? "OBJECT" : name);
    if (m_layout == kTypedElements)
        child->SetAttribute(kNameAttribute, name);
    // The plain pointer is needed after release, when the element owns the child.
    TiXmlElement* nestedElement = child.get();
    AppendChild(child.release());
    CXmlBaseDataObject nested(nestedElement, m_layout);
    return object.Serialize(nested);
}
} // namespace Orvak::Serialization
