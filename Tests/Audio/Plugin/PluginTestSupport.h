#pragma once

#include "Orvak/Core/ICommand.h"
#include "Orvak/Core/IEventProvider.h"
#include "Orvak/Serialization/CXmlBaseDataObject.h"
#include "Orvak/Serialization/CXmlDataObject.h"
#include "Orvak/Serialization/IWriteDataStream.h"

#include <string>

namespace PluginTests
{
// The text of a string the caller owns and frees with delete[]; "(null)" for none.
std::string TakeText(char* owned);

// Records every write as `name=value` in call order, separated by blanks; a float is printed with %g,
// a bool as true/false, a string in quotes.
class CRecordingWriteStream final : public Orvak::Serialization::IWriteDataStream
{
public:
    bool WriteBool(const char* name, const bool& value) override { return Record(name, value ? "true" : "false"); }
    bool WriteInt(const char* name, const int& value) override { return Record(name, std::to_string(value)); }
    bool WriteFloat(const char* name, const float& value) override;
    bool WriteDouble(const char* name, const double& value) override;
    bool WriteString(const char* name, const char* value) override;
    bool WriteData(const char* name, const void*, int size) override;
    bool WriteObject(const char* name, const Orvak::Serialization::ISerialize& object) override;

    std::string items;

private:
    bool Record(const char* name, const std::string& value);
};

// An XML record in the layout of saved state, read from text: "<R><channel>3</channel></R>".
class CXmlRecord
{
public:
    explicit CXmlRecord(const std::string& text);
    [[nodiscard]] bool IsLoaded() const { return m_loaded; }
    Orvak::Serialization::CXmlDataObject& Stream() { return m_xml; }

private:
    Orvak::Serialization::CXmlDataObject m_xml{"R", Orvak::Serialization::CXmlBaseDataObject::kNamedElements};
    bool m_loaded;
};

// Appends a letter to a shared trace each time an event fires, and unsubscribes on destruction.
class CEventTrace final : public Orvak::Core::ICommand
{
public:
    CEventTrace(Orvak::Core::IEventProvider& event, std::string& trace, char letter);
    ~CEventTrace() override;
    CEventTrace(const CEventTrace&) = delete;
    CEventTrace& operator=(const CEventTrace&) = delete;
    void Execute() override { m_trace += m_letter; }

private:
    Orvak::Core::IEventProvider& m_event;
    std::string& m_trace;
    char m_letter;
};
} // namespace PluginTests
