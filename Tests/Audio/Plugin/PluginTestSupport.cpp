/*
 * Turns results that are awkward to compare into plain strings. Owned texts are copied and freed,
 * serialised fields are appended to one line in call order, and events leave letters in a shared
 * trace. A test runs the code and then compares a whole string, which checks order and content
 * together.
 */
#include "Audio/Plugin/PluginTestSupport.h"

#include "Orvak/Serialization/ISerialize.h"

#include <cstdio>
#include <memory>

namespace PluginTests
{
std::string TakeText(char* owned)
{
    // The array form of unique_ptr matches delete[]. The returned string is built before this
    // local is destroyed, so the copy is complete when the buffer goes.
    const std::unique_ptr<char[]> text(owned);
    return text ? text.get() : "(null)";
}

bool CRecordingWriteStream::WriteFloat(const char* name, const float& value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return Record(name, text);
}

bool CRecordingWriteStream::WriteDouble(const char* name, const double& value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return Record(name, text);
}

bool CRecordingWriteStream::WriteString(const char* name, const char* value)
{
    return Record(name, std::string("\"") + (value != nullptr ? value : "") + "\"");
}

bool CRecordingWriteStream::WriteData(const char* name, const void*, int size)
{
    return Record(name, "data(" + std::to_string(size) + ")");
}

bool CRecordingWriteStream::WriteObject(const char* name, const Orvak::Serialization::ISerialize& object)
{
    // The object writes its fields into this same stream between the braces: an object "a" with an
    // int b of 1 gives "a={ b=1 }".
    Record(name, "{");
    const bool result = object.Serialize(*this);
    items += " }";
    return result;
}

bool CRecordingWriteStream::Record(const char* name, const std::string& value)
{
    if (!items.empty())
        items += ' ';
    items += std::string(name) + "=" + value;
    return true;
}

CXmlRecord::CXmlRecord(const std::string& text)
    : m_loaded(m_xml.LoadFromText(text.c_str(), static_cast<int>(text.size())))
{
}

CEventTrace::CEventTrace(Orvak::Core::IEventProvider& event, std::string& trace, char letter)
    : m_event(event), m_trace(trace), m_letter(letter)
{
    // The event is held by reference and used again in the destructor, so it must outlive the
    // trace.
    m_event.AddListener(*this);
}

CEventTrace::~CEventTrace()
{
    m_event.RemoveListener(*this);
}
} // namespace PluginTests
