// libFuzzer target: the XML data object's text loader and the in-memory object's reader, the two
// roads by which untrusted saved state (host chunks, preset and settings files) enters the system.
//
// Each input is loaded as XML text in every layout and then read through the in-memory object, the
// list readers and the runtime-typed pointer reader. Beyond "never crash", it checks that what the
// in-memory object read can be written out as XML text and read back unchanged.

#include "Orvak/Core/TDynamicVector.h"
#include "Orvak/Runtime/TObjectFactory.h"
#include "Orvak/Serialization/CListItemKey.h"
#include "Orvak/Serialization/CMemDataObject.h"
#include "Orvak/Serialization/CXmlDataObject.h"
#include "Orvak/Serialization/ITypeSerializable.h"
#include "Orvak/Serialization/TRuntimeDeSerializer.h"
#include "Orvak/Serialization/TSerializableNamedValue.h"
#include "Orvak/Serialization/TStdContainerSerializer.h"
#include "Orvak/Serialization/TVectorSerializer.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <list>
#include <memory>
#include <string>
#include <vector>

using namespace Orvak::Serialization;

namespace
{
class IFuzzShape : public virtual ITypeSerializable
{
public:
    static constexpr const char* kTypeGUID = "{EC7456EE-AA8C-421c-B49E-3E5CA6519665}";
};

// A re-creatable object that holds another one, so that typed pointers nest.
class CFuzzShape : public virtual IFuzzShape
{
public:
    static constexpr const char* kTypeGUID = "{72E2E475-5248-41cb-BBE2-9E1F1E4BAF30}";
    ~CFuzzShape() override { delete m_child; }
    const char* GetTypeName() const override { return kTypeGUID; }
    bool Serialize(IWriteDataStream& stream) const override { return stream.WriteFloat("radius", m_radius); }
    bool DeSerialize(const IReadDataStream& stream) override
    {
        const bool radius = stream.ReadFloat("radius", m_radius);
        TRuntimeDeSerializer<IFuzzShape> child;
        const bool nested = stream.ReadObject("child", child);
        delete m_child;
        m_child = child.GetObject();
        return radius && nested;
    }

private:
    float m_radius = 0;
    IFuzzShape* m_child = nullptr;
};

const char* const kNames[] = {"a", "x", "type", "value", "isNull", "content", "ItemsCount", "ItemName0", "Item0",
                              "itemCount", "item0", "name", "count", "Preset"};

// Tries every read on a few names, nested objects included.
class CEveryReader : public IDeSerialize
{
public:
    explicit CEveryReader(int depth) : m_depth(depth) {}

    bool DeSerialize(const IReadDataStream& stream) override
    {
        for (const char* name : kNames)
        {
            bool b;
            int i;
            float f;
            double d;
            stream.ReadBool(name, b);
            stream.ReadInt(name, i);
            stream.ReadFloat(name, f);
            stream.ReadDouble(name, d);
            char* text = nullptr;
            if (stream.ReadString(name, text))
                delete[] text;
            void* data = nullptr;
            int size = 0;
            if (stream.ReadData(name, data, size))
                delete[] static_cast<unsigned char*>(data);
            if (m_depth < 4)
            {
                CEveryReader nested(m_depth + 1);
                stream.ReadObject(name, nested);
            }
        }
        return true;
    }

private:
    int m_depth;
};

void Fail(const char* what)
{
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

// What the XML parser counts as white space (isspace in the "C" locale): a text made only of these is
// dropped on reading, however it was written, character references included.
constexpr const char* kXmlParserWhiteSpace = " \t\n\v\f\r";

// An order-free description of an in-memory object: its items by name, kind and bytes, nested
// objects described the same way. Sets `blankName` when a non-empty name holds only white space, which
// the XML text form cannot keep.
std::string Describe(const CMemDataObject& object, bool& blankName)
{
    CMemDataObject dump;
    if (!object.Serialize(dump))
        Fail("an in-memory object could not be dumped");
    int count = 0;
    dump.ReadInt("ItemsCount", count);
    CListItemKey nameKey("ItemName");
    CListItemKey itemKey("Item");
    std::vector<std::string> items;
    for (int i = 0; i < count; ++i)
    {
        char* name = nullptr;
        dump.ReadString(nameKey.Item(i), name);
        std::string entry = name != nullptr ? name : "";
        delete[] name;
        if (!entry.empty() && entry.find_first_not_of(kXmlParserWhiteSpace) == std::string::npos)
            blankName = true;

        struct SItem : IDeSerialize
        {
            bool* blank;
            std::string description;
            bool DeSerialize(const IReadDataStream& stream) override
            {
                int type = -99;
                stream.ReadInt("type", type);
                description = std::to_string(type) + ":";
                if (type == 0)
                {
                    CMemDataObject nested;
                    stream.ReadObject("value", nested);
                    description += "{" + Describe(nested, *blank) + "}";
                    return true;
                }
                void* data = nullptr;
                int size = 0;
                if (stream.ReadData("value", data, size) && data != nullptr)
                {
                    description.append(static_cast<const char*>(data), static_cast<size_t>(size));
                    delete[] static_cast<unsigned char*>(data);
                }
                return true;
            }
        } item;
        item.blank = &blankName;
        dump.ReadObject(itemKey.Item(i), item);
        items.push_back(entry + "=" + item.description);
    }
    std::sort(items.begin(), items.end());
    std::string description;
    for (const std::string& item : items)
        description += item + ";";
    return description;
}

void CheckTextRoundTrip(const CMemDataObject& object)
{
    CXmlDataObject out("Preset", CXmlBaseDataObject::kNamedElements);
    if (!out.WriteObject("state", object))
        Fail("an in-memory object could not be written as XML");
    char* text = nullptr;
    if (!out.SaveToText(text))
        Fail("a document could not be printed");
    std::unique_ptr<char[]> owned(text);
    CXmlDataObject in("Preset", CXmlBaseDataObject::kNamedElements);
    if (!in.LoadFromText(text, 0))
        Fail("a document written by the system does not load");
    CMemDataObject copy;
    if (!in.ReadObject("state", copy))
        Fail("an in-memory dump written by the system does not read back");
    bool blankName = false;
    const std::string before = Describe(object, blankName);
    const std::string after = Describe(copy, blankName);
    if (!blankName && before != after)
        Fail("an in-memory object changed through the XML text form");
}

void ReadEverything(const CXmlDataObject& xml)
{
    CMemDataObject object;
    object.DeSerialize(xml);
    CheckTextRoundTrip(object);
    for (const char* name : kNames)
    {
        CMemDataObject nested;
        if (xml.ReadObject(name, nested))
            CheckTextRoundTrip(nested);
    }

    CEveryReader every(0);
    every.DeSerialize(xml);

    using FloatVector = Orvak::Core::TDynamicVector<float, Orvak::Core::CStepGrowthStrategy, Orvak::Core::TMemoryCopier>;
    FloatVector floats;
    TDynamicVectorDeSerializer<FloatVector> floatReader(&floats, "item");
    floatReader.DeSerialize(xml);

    using Shapes = Orvak::Core::TDynamicVector<TRuntimeDeSerializer<IFuzzShape>, Orvak::Core::CStepGrowthStrategy,
                                               Orvak::Core::TEqualOperatorCopier>;
    Shapes shapes;
    TDynamicVectorDeSerializer<Shapes> shapeReader(&shapes, "item");
    shapeReader.DeSerialize(xml);
    for (int i = 0; i < shapes.GetCount(); ++i)
        delete shapes[i].GetObject();

    std::list<TSerializableNamedValue<char*>> texts;
    TStdContainerDeSerializer<TSerializableNamedValue<char*>, std::list<TSerializableNamedValue<char*>>> textReader(
        &texts, "item");
    textReader.DeSerialize(xml);

    TRuntimeDeSerializer<IFuzzShape> shape;
    xml.ReadObject("value", shape);
    delete shape.GetObject();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Orvak::Runtime::RegisterObjectFactory<CFuzzShape, IFuzzShape>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    // The loader reads exactly the bytes it is given: no NUL is needed after them.
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (int layout : {CXmlBaseDataObject::kNamedElements, CXmlBaseDataObject::kTypedElements,
                       CXmlBaseDataObject::kAttributes})
    {
        CXmlDataObject xml("Preset", layout);
        if (xml.LoadFromText(text.data(), static_cast<int>(text.size())))
            ReadEverything(xml);
    }
    return 0;
}
