#pragma once

// Re-creatable test objects for the serializers: an interface with a GUID, a class that saves one
// float, and a class whose reading always fails. Live instances are counted so that tests can see
// that no half-built object survives.

#include "Orvak/Runtime/TObjectFactory.h"
#include "Orvak/Serialization/IReadDataStream.h"
#include "Orvak/Serialization/ITypeSerializable.h"
#include "Orvak/Serialization/IWriteDataStream.h"

#include <memory>
#include <string>

namespace SerializationTest
{
using namespace Orvak::Serialization;

class ITestShape : public virtual ITypeSerializable
{
public:
    static constexpr const char* kTypeGUID = "{EC7456EE-AA8C-421c-B49E-3E5CA6519665}";
    virtual float Size() const = 0;
};

// Some other interface, for registrations under the wrong key.
class ITestOther : public virtual ITypeSerializable
{
public:
    static constexpr const char* kTypeGUID = "{C3FE0CFA-7AAC-413b-B803-A9B885B86EE1}";
};

inline int& LiveShapes()
{
    static int count = 0;
    return count;
}

class CTestCircle : public virtual ITestShape, public virtual ITestOther
{
public:
    static constexpr const char* kTypeGUID = "{72E2E475-5248-41cb-BBE2-9E1F1E4BAF30}";

    explicit CTestCircle(float radius = 1.0f) : m_radius(radius) { ++LiveShapes(); }
    CTestCircle(const CTestCircle& other) : m_radius(other.m_radius) { ++LiveShapes(); }
    ~CTestCircle() override { --LiveShapes(); }

    float Size() const override { return m_radius; }
    const char* GetTypeName() const override { return kTypeGUID; }
    bool Serialize(IWriteDataStream& stream) const override { return stream.WriteFloat("radius", m_radius); }
    bool DeSerialize(const IReadDataStream& stream) override { return stream.ReadFloat("radius", m_radius); }

private:
    float m_radius;
};

// Reads nothing it is given: its content always fails.
class CTestBroken : public virtual ITestShape
{
public:
    static constexpr const char* kTypeGUID = "{8794ACBA-1CC8-4ab8-902F-3A2C352E66CE}";

    CTestBroken() { ++LiveShapes(); }
    ~CTestBroken() override { --LiveShapes(); }

    float Size() const override { return 0; }
    const char* GetTypeName() const override { return kTypeGUID; }
    bool Serialize(IWriteDataStream&) const override { return true; }
    bool DeSerialize(const IReadDataStream&) override { return false; }
};

// A shape that cannot name its class.
class CTestAnonymous : public virtual ITestShape
{
public:
    float Size() const override { return 0; }
    const char* GetTypeName() const override { return nullptr; }
    bool Serialize(IWriteDataStream&) const override { return true; }
    bool DeSerialize(const IReadDataStream&) override { return true; }
};

// Both are filed as shapes only, never under the other interface.
inline void RegisterTestShapes()
{
    Orvak::Runtime::RegisterObjectFactory<CTestCircle, ITestShape>();
    Orvak::Runtime::RegisterObjectFactory<CTestBroken, ITestShape>();
}

// An object that writes a few items and reports a failure of its own.
class CFailingWriter : public virtual ISerialize
{
public:
    bool Serialize(IWriteDataStream& stream) const override
    {
        stream.WriteInt("written", 7);
        return false;
    }
};

// The text of a string item; "<missing>" when it cannot be read, "<null>" when it reads as no text.
inline std::string ReadText(const IReadDataStream& stream, const char* name)
{
    char* text = nullptr;
    if (!stream.ReadString(name, text))
        return "<missing>";
    std::unique_ptr<char[]> owned(text);
    return text != nullptr ? text : "<null>";
}
} // namespace SerializationTest
