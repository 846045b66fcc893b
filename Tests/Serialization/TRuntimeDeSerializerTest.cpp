/*
 * Saves objects behind interface pointers, reads them back as the right class and checks what
 * arrives when parts of the saved form are absent or wrong. That form has up to three items,
 * isNull, type and content, under the name value. Saved writes it with CTypeSerializer, Form
 * writes it by hand so that items can be dropped, and both feed Read, which passes the created
 * object to a unique_ptr. The last two tests cover named values and named pointers to existing
 * objects.
 */
#include "Orvak/Serialization/CMemDataObject.h"
#include "Orvak/Serialization/CTypeSerializer.h"
#include "Orvak/Serialization/CXmlDataObject.h"
#include "Orvak/Serialization/TRuntimeDeSerializer.h"
#include "Orvak/Serialization/TSerializableNamedPointer.h"
#include "Orvak/Serialization/TSerializableNamedTypedPointer.h"
#include "Orvak/Serialization/TSerializableNamedValue.h"

#include "Serialization/SerializationTestTypes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace Orvak::Serialization;
using namespace SerializationTest;

namespace
{
// The test classes must be registered before anything is read, because an object is created from
// its saved GUID. TearDown runs after the test body's locals are gone, so the number of live
// shapes must then be back at its starting value.
class RuntimeTypedPointer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterTestShapes();
        m_liveBefore = LiveShapes();
    }
    void TearDown() override { EXPECT_EQ(LiveShapes(), m_liveBefore) << "a re-created object was leaked or lost"; }

    // The saved form of a pointer, as an owner writes it under "value".
    static std::unique_ptr<CMemDataObject> Saved(const ITypeSerializable* object)
    {
        auto stream = std::make_unique<CMemDataObject>();
        EXPECT_TRUE(stream->WriteObject("value", CTypeSerializer(object)));
        return stream;
    }

    // The saved form written by hand, item by item.
    static std::unique_ptr<CMemDataObject> Form(bool writeIsNull, bool isNull, const char* type, bool writeContent)
    {
        // Each item can be left out on its own, and a null type means that no type item is
        // written. The content is a circle of 2.5 whatever the type says, so type and content can
        // be made to disagree.
        struct SForm : ISerialize
        {
            bool writeIsNull, isNull, writeContent;
            const char* type;
            bool Serialize(IWriteDataStream& stream) const override
            {
                if (writeIsNull)
                    stream.WriteBool("isNull", isNull);
                if (type != nullptr)
                    stream.WriteString("type", type);
                if (writeContent)
                    stream.WriteObject("content", CTestCircle(2.5f));
                return true;
            }
        } form;
        form.writeIsNull = writeIsNull;
        form.isNull = isNull;
        form.type = type;
        form.writeContent = writeContent;
        auto stream = std::make_unique<CMemDataObject>();
        stream->WriteObject("value", form);
        return stream;
    }

    template <class T>
    static bool Read(const IReadDataStream& stream, std::unique_ptr<T>& object)
    {
        TRuntimeDeSerializer<T> reader;
        const bool result = stream.ReadObject("value", reader);
        // The caller has to delete what GetObject returns, so it goes straight into the
        // unique_ptr. This also runs after a failed read, which deletes the object held before and
        // shows whether the reader left one behind.
        object.reset(reader.GetObject());
        return result;
    }

    int m_liveBefore = 0;
};
} // namespace

TEST_F(RuntimeTypedPointer, ObjectIsReCreatedFromItsClassGUIDAndReadsItsContent)
{
    CTestCircle circle(4.0f);
    std::unique_ptr<ITestShape> shape;
    ASSERT_TRUE(Read(*Saved(&circle), shape));
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->Size(), 4.0f);
    EXPECT_STREQ(shape->GetTypeName(), CTestCircle::kTypeGUID);

    // The same through the text form of an XML document.
    CXmlDataObject xml("Preset", CXmlBaseDataObject::kNamedElements);
    xml.WriteObject("value", CTypeSerializer(&circle));
    char* text = nullptr;
    ASSERT_TRUE(xml.SaveToText(text));
    std::unique_ptr<char[]> owned(text);
    // The expected text fixes the item order and the number format: 4.0f is written as 4 and the
    // false flag as 0.
    EXPECT_NE(std::string(text).find("<value><isNull>0</isNull><type>" + std::string(CTestCircle::kTypeGUID) +
                                     "</type><content><radius>4</radius></content></value>"),
              std::string::npos);
    CXmlDataObject loaded("Preset", CXmlBaseDataObject::kNamedElements);
    ASSERT_TRUE(loaded.LoadFromText(text, 0));
    ASSERT_TRUE(Read(loaded, shape));
    EXPECT_EQ(shape->Size(), 4.0f);
}

TEST_F(RuntimeTypedPointer, EachFaultOfTheSavedFormGivesFalseAndNoObject)
{
    struct Case
    {
        const char* what;
        std::unique_ptr<CMemDataObject> stream;
        bool result;
    };
    const std::string lowerCase = "{72e2e475-5248-41cb-bbe2-9e1f1e4baf30}";
    // A saved null is a valid value, so the first row succeeds although no object arrives. Callers
    // therefore have to test the pointer as well as the result.
    Case cases[] = {
        {"null pointer", Form(true, true, nullptr, false), true},
        {"isNull missing", Form(false, false, CTestCircle::kTypeGUID, true), false},
        {"type missing", Form(true, false, nullptr, true), false},
        {"unknown class", Form(true, false, "{00000000-0000-0000-0000-000000000000}", true), false},
        {"an interface's GUID", Form(true, false, ITestShape::kTypeGUID, true), false},
        {"letter case differs", Form(true, false, lowerCase.c_str(), true), false},
        {"content missing", Form(true, false, CTestCircle::kTypeGUID, false), false},
        {"content unreadable", Form(true, false, CTestBroken::kTypeGUID, true), false},
    };
    for (Case& c : cases)
    {
        std::unique_ptr<ITestShape> shape;
        EXPECT_EQ(Read(*c.stream, shape), c.result) << c.what;
        EXPECT_EQ(shape, nullptr) << c.what;
    }

    // A class filed under another interface only.
    CTestCircle circle;
    std::unique_ptr<ITestOther> other;
    // The saved form is intact, so the failure comes from the interface asked for: a class is
    // found only under an interface it was registered for.
    EXPECT_FALSE(Read(*Saved(&circle), other));
    EXPECT_EQ(other, nullptr);
}

TEST_F(RuntimeTypedPointer, NullAndNamelessObjectsWriteOnlyTheNullFlag)
{
    auto null = Saved(nullptr);
    // Reads the raw items without TRuntimeDeSerializer. The starting values are the opposite of
    // what the null case expects, so a read that never ran would show.
    struct SItems : IDeSerialize
    {
        bool isNull = false;
        bool hasType = true;
        bool DeSerialize(const IReadDataStream& stream) override
        {
            char* type = nullptr;
            hasType = stream.ReadString("type", type);
            delete[] type;
            // Only isNull decides the result; a missing type is recorded in hasType and is no
            // failure here.
            return stream.ReadBool("isNull", isNull);
        }
    } items;
    ASSERT_TRUE(null->ReadObject("value", items));
    EXPECT_TRUE(items.isNull);
    EXPECT_FALSE(items.hasType);

    CTestAnonymous anonymous;
    auto nameless = Saved(&anonymous);
    ASSERT_TRUE(nameless->ReadObject("value", items));
    EXPECT_FALSE(items.isNull);
    EXPECT_FALSE(items.hasType);
    std::unique_ptr<ITestShape> shape;
    // A false null flag promises an object, but without a type its class is unknown, so reading
    // fails.
    EXPECT_FALSE(Read(*nameless, shape));
}

TEST_F(RuntimeTypedPointer, NamedTypedPointerReadsBackOnlyWithAnObject)
{
    CTestCircle circle(3.0f);
    CMemDataObject stream;
    // The written pairs point at a circle on the stack and must not delete it, whereas pair below
    // owns the object it creates while reading.
    stream.WriteObject("full", TSerializableNamedTypedPointer<ITestShape>("curve", &circle));
    stream.WriteObject("empty", TSerializableNamedTypedPointer<ITestShape>("none", nullptr));

    TSerializableNamedTypedPointer<ITestShape> pair;
    ASSERT_TRUE(stream.ReadObject("full", pair));
    EXPECT_STREQ(pair.GetName().GetString(), "curve");
    ASSERT_NE(pair.GetObject(), nullptr);
    EXPECT_EQ(pair.GetObject()->Size(), 3.0f);

    // Reading again destroys the object held before.
    EXPECT_FALSE(stream.ReadObject("empty", pair));
    // The name arrives although the result is false. A null object is a success for
    // TRuntimeDeSerializer but a failure for this pair.
    EXPECT_STREQ(pair.GetName().GetString(), "none");
    EXPECT_EQ(pair.GetObject(), nullptr);
}

TEST(TSerializableNamedValue, WritesNameAndTypedValue)
{
    CMemDataObject stream;
    stream.WriteObject("i", TSerializableNamedValue<int>("count", 3));
    stream.WriteObject("f", TSerializableNamedValue<float>("gain", 0.5f));
    stream.WriteObject("s", TSerializableNamedValue<char*>("label", "text"));

    TSerializableNamedValue<int> i;
    TSerializableNamedValue<float> f;
    TSerializableNamedValue<char*> s;
    // A text value that was never read is an empty string, not null.
    EXPECT_STREQ(s.GetValue(), "");
    EXPECT_TRUE(stream.ReadObject("i", i));
    EXPECT_TRUE(stream.ReadObject("f", f));
    EXPECT_TRUE(stream.ReadObject("s", s));
    EXPECT_STREQ(i.GetName().GetString(), "count");
    EXPECT_EQ(i.GetValue(), 3);
    EXPECT_EQ(f.GetValue(), 0.5f);
    EXPECT_STREQ(s.GetName().GetString(), "label");
    EXPECT_STREQ(s.GetValue(), "text");

    // A value of another kind fails and keeps the value, while the name is still read.
    TSerializableNamedValue<int> wrongKind("old", 9);
    // Item f holds the name gain and the float 0.5. After the failed read the pair is a mix: new
    // name, old value 9.
    EXPECT_FALSE(stream.ReadObject("f", wrongKind));
    EXPECT_STREQ(wrongKind.GetName().GetString(), "gain");
    EXPECT_EQ(wrongKind.GetValue(), 9);
}

TEST(TSerializableNamedPointer, WritesIntoAndReadsIntoTheObjectItPointsTo)
{
    SerializationTest::CTestCircle circle(6.0f);
    CMemDataObject stream;
    EXPECT_TRUE(stream.WriteObject("p", TSerializableNamedPointer<CTestCircle>("c", &circle)));
    SerializationTest::CTestCircle target(0.0f);
    // Nothing is created here: the target must be set before reading, and its size changes from 0
    // to 6 in place. The default pair further down has no target, so its read fails.
    TSerializableNamedPointer<CTestCircle> pair(nullptr, &target);
    EXPECT_TRUE(stream.ReadObject("p", pair));
    EXPECT_EQ(target.Size(), 6.0f);
    TSerializableNamedPointer<CTestCircle> nowhere;
    EXPECT_FALSE(stream.ReadObject("p", nowhere));
}
