#pragma once

#include "Orvak/CoreUtilities/CMemMessageLog.h"
#include "Orvak/SkinEngine/Parser/CSkinParser.h"
#include "Support/TextCounting.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace Orvak::SkinEngine::Testing
{
// A private folder for skin files, removed with everything in it.
class CTempFolder
{
public:
    CTempFolder();
    ~CTempFolder();
    CTempFolder(const CTempFolder&) = delete;
    CTempFolder& operator=(const CTempFolder&) = delete;

    // Writes the text (creating sub-folders) and returns the file's full path.
    std::string Write(const std::string& relativePath, const std::string& text) const;
    [[nodiscard]] std::string PathOf(const std::string& relativePath) const;
    // The folder's path, ending with "/".
    [[nodiscard]] std::string Folder() const;

private:
    std::filesystem::path m_folder;
};

// The log as one line per message: "E: text", "W: text", "I: text".
std::string LogText(const Orvak::CoreUtilities::CMemMessageLog& log);

using OrvakTest::Occurrences;

// An owner of the parser that records what its handlers receive, one text per event:
//   start: "<NAME a=1 b=2>" (attributes sorted by name), end: "</NAME>".
// A start handler returns false when the element has fail="true" and throws when it has throw="true".
class CRecordingOwner
{
public:
    CRecordingOwner(CSkinParser& parser, const std::vector<std::string>& elements);

    // Registers a start and an end handler for each name.
    void Register(const std::vector<std::string>& elements);
    // Registers only an end handler.
    void RegisterEndOnly(const std::string& element);
    // Runs during the next start of the element (after recording it).
    void OnStart(const std::string& element, std::function<void()> action);

    [[nodiscard]] const std::vector<std::string>& Events() const { return m_events; }
    [[nodiscard]] std::string EventsText() const;
    void Clear() { m_events.clear(); }

private:
    class CStart;
    class CEnd;

    bool Started(const std::string& element, const Orvak::Containers::IConstNamedAttributes& attributes);
    bool Ended(const std::string& element);

    CSkinParser& m_parser;
    std::vector<std::string> m_events;
    std::vector<std::pair<std::string, std::function<void()>>> m_actions;
};

// A parser with a log, the formula language's evaluator, a recording owner of the elements "SKIN",
// "WIDGET" and "GROUP" (root "SKIN"), and a temporary folder for its files.
class SkinParserTest : public ::testing::Test
{
protected:
    SkinParserTest();

    // Writes the document as main.xml in the folder and parses it.
    bool ParseDocument(const std::string& document);
    [[nodiscard]] std::string Log() const { return LogText(m_log); }
    [[nodiscard]] std::string Events() const { return m_owner.EventsText(); }

    CTempFolder m_folder;
    Orvak::CoreUtilities::CMemMessageLog m_log;
    CSkinParser m_parser;
    CRecordingOwner m_owner;
};
} // namespace Orvak::SkinEngine::Testing
