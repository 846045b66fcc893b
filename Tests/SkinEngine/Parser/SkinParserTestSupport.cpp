/*
 * Gives the parser tests their files, their readable log and a record of what the parser calls.
 * The recording owner registers small handler objects that hold a reference to it and their
 * element's name, and forward each call to Started or Ended, which append to one shared list of
 * events. Attributes in the parsed document steer the outcome of a start handler, so a test can
 * provoke a failure from the skin text alone. The fixture ties these together: it writes a
 * document to the temporary folder, parses it, and leaves the log and events to be compared as
 * text.
 */
#include "SkinEngine/Parser/SkinParserTestSupport.h"

#include "Orvak/Containers/IConstNamedAttributes.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace Orvak::SkinEngine::Testing
{
using Orvak::Containers::IConstNamedAttributes;

CTempFolder::CTempFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "orvak-skin-XXXXXX").string();
    // mkdtemp replaces the X's in the buffer itself, so pattern must be writable and holds the
    // real folder name afterwards.
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot create a temporary folder");
    m_folder = pattern;
}

CTempFolder::~CTempFolder()
{
    std::error_code ignored;
    // The overload with an error code reports a failed removal without throwing, which a
    // destructor must not do.
    std::filesystem::remove_all(m_folder, ignored);
}

std::string CTempFolder::Write(const std::string& relativePath, const std::string& text) const
{
    const std::filesystem::path path = m_folder / relativePath;
    std::filesystem::create_directories(path.parent_path());
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the path is returned. Binary mode keeps the bytes as given.
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
}

std::string CTempFolder::PathOf(const std::string& relativePath) const
{
    return (m_folder / relativePath).string();
}

std::string CTempFolder::Folder() const
{
    return m_folder.string() + "/";
}

std::string LogText(const Orvak::CoreUtilities::CMemMessageLog& log)
{
    std::string text;
    const auto& entries = log.GetEntries();
    for (int i = 0; i < entries.GetCount(); ++i)
    {
        // Any kind other than 0 and 1 is written as info.
        const char* kind = entries[i].kind == 0 ? "E: " : entries[i].kind == 1 ? "W: " : "I: ";
        text += kind;
        text += entries[i].text.GetString();
        text += "\n";
    }
    return text;
}

class CRecordingOwner::CStart final : public CSkinParser::CStartHandler
{
public:
    CStart(CRecordingOwner& owner, std::string element) : m_owner(owner), m_element(std::move(element)) {}
    bool Execute(const IConstNamedAttributes& attributes) override { return m_owner.Started(m_element, attributes); }

private:
    CRecordingOwner& m_owner;
    std::string m_element;
};

class CRecordingOwner::CEnd final : public CSkinParser::CEndHandler
{
public:
    CEnd(CRecordingOwner& owner, std::string element) : m_owner(owner), m_element(std::move(element)) {}
    bool Execute() override { return m_owner.Ended(m_element); }

private:
    CRecordingOwner& m_owner;
    std::string m_element;
};

CRecordingOwner::CRecordingOwner(CSkinParser& parser, const std::vector<std::string>& elements) : m_parser(parser)
{
    Register(elements);
}

void CRecordingOwner::Register(const std::vector<std::string>& elements)
{
    for (const std::string& element : elements)
    {
        m_parser.RegisterElementStartHandler(element.c_str(), new CStart(*this, element));
        m_parser.RegisterElementEndHandler(element.c_str(), new CEnd(*this, element));
    }
}

void CRecordingOwner::RegisterEndOnly(const std::string& element)
{
    m_parser.RegisterElementEndHandler(element.c_str(), new CEnd(*this, element));
}

void CRecordingOwner::OnStart(const std::string& element, std::function<void()> action)
{
    // Actions are kept in a list rather than a map, so one element can have several waiting, run
    // in the order they were added.
    m_actions.emplace_back(element, std::move(action));
}

std::string CRecordingOwner::EventsText() const
{
    std::string text;
    for (const std::string& event : m_events)
        text += event;
    return text;
}

bool CRecordingOwner::Started(const std::string& element, const IConstNamedAttributes& attributes)
{
    // The map makes the text independent of the attributes' order: b="2" a="1" on WIDGET is
    // recorded as "<WIDGET a=1 b=2>".
    std::map<std::string, std::string> sorted;
    std::unique_ptr<Orvak::Containers::IConstValueIterator<const char*>> names(attributes.CreateNamesIterator());
    std::unique_ptr<Orvak::Containers::IConstValueIterator<const char*>> values(attributes.CreateValuesIterator());
    // Both iterators move in step and only the names are tested for the end, so this relies on
    // names and values having equal length and order.
    for (names->MoveToFirst(), values->MoveToFirst(); !names->IsAtEnd(); names->MoveToNext(), values->MoveToNext())
        sorted[names->GetValue()] = values->GetValue();
    std::string event = "<" + element;
    for (const auto& [name, value] : sorted)
        event += " " + name + "=" + value;
    // Recorded before the actions and the failure checks, so a start that fails or throws still
    // shows among the events.
    m_events.push_back(event + ">");
    for (auto& [name, action] : m_actions)
    {
        if (name == element && action)
            std::exchange(action, nullptr)();
    }
    // Looking up a missing name adds an empty entry to the map, which no longer matters because
    // the event text is already built.
    if (sorted["throw"] == "true")
        throw std::runtime_error("handler failure");
    return sorted["fail"] != "true";
}

bool CRecordingOwner::Ended(const std::string& element)
{
    m_events.push_back("</" + element + ">");
    return true;
}

// Members are built in the order the class declares them: the log exists before the parser that
// takes its address, and the parser before the owner that registers with it.
SkinParserTest::SkinParserTest() : m_parser(&m_log), m_owner(m_parser, {"SKIN", "WIDGET", "GROUP"})
{
    m_parser.SetRootElementName("SKIN");
}

bool SkinParserTest::ParseDocument(const std::string& document)
{
    // The path string lives until the whole expression ends, so its c_str() stays valid throughout
    // Parse. A second call in the same test overwrites main.xml.
    return m_parser.Parse(m_folder.Write("main.xml", document).c_str());
}
} // namespace Orvak::SkinEngine::Testing
