#include "Host/EditorCommands.h"

#include "Host/CBundleAnalyser.h"
#include "Host/CHostEditor.h"
#include "Host/HostFileRead.h"
#include "Host/HostOptions.h"
#include "Host/HostRun.h"
#include "Host/HostText.h"
#include "Orvak/Audio/Plugin/CAudioPluginInternals.h"
#include "Orvak/Serialization/CListItemKey.h"
#include "Orvak/Serialization/CXmlDataObject.h"
#include "Orvak/Serialization/IDeSerialize.h"
#include "Orvak/SkinEngine/Parser/CSkinParser.h"
#include "Platform/AppKit/Constants.h"
#include "Platform/AppKit/Driver.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <system_error>
#include <utility>
#include <vector>

namespace Host
{
namespace
{
namespace AppKit = Platform::AppKit;
namespace Driver = Platform::AppKit::Driver;
namespace Serialization = Orvak::Serialization;
using CMenuPath = std::optional<std::vector<int>>;
using CMenuChoice = std::function<CMenuPath(const AppKit::SMenuModel&)>;

constexpr const char* kFactoryPresets = "Factory Presets";
constexpr const char* kLoadPreset = "Load Preset...";
constexpr const char* kSetPresetSkin = "Set Preset Skin...";
constexpr const char* kPresetRoot = "Preset";
constexpr int kRightButton = 1;

// The item of the menu with that title (exactly, else ignoring case) that can be chosen; -1 for none.
int FindItem(const AppKit::SMenuModel& menu, const std::string& title)
{
    for (const bool exact : {true, false})
    {
        for (size_t i = 0; i < menu.entries.size(); ++i)
        {
            const AppKit::SMenuModel::SEntry& entry = menu.entries[i];
            if (!entry.separator && entry.enabled &&
                (exact ? entry.title == title : LowerAscii(entry.title) == LowerAscii(title)))
                return static_cast<int>(i);
        }
    }
    return -1;
}

// The boxes' texts as one message: the last box is the command's own verdict, the ones before it
// (the parse reports of a skin, say) its reasons, each on lines of its own after it.
std::string BoxTexts(const std::vector<std::string>& texts)
{
    if (texts.empty())
        return std::string();
    std::string joined = texts.back();
    for (size_t i = 0; i + 1 < texts.size(); ++i)
    {
        std::string reason = texts[i];
        while (!reason.empty() && reason.back() == '\n')
            reason.pop_back();
        joined += "\n" + reason;
    }
    return joined;
}

// What one command of the editor's menu did.
struct SMenuCommand
{
    bool menuShown = false;
    // The file panels the command ran.
    int panels = 0;
    // The texts of the error boxes it showed, in order.
    std::vector<std::string> errors;
};

// Opens the editor's menu as its user does, with a right click on the top-left corner of the skin,
// where a skin seldom has a control, and lets `choose` pick the item (none: the menu is dismissed).
// The first file panel the command runs is answered with `file`, made absolute as a panel answers
// (none: cancelled), every later one is cancelled, and every box is confirmed, the error boxes'
// texts kept for the command's verdict; the other boxes (a skin's warnings) go to whoever answered
// boxes before, as they would outside the command. The answers hold for this command only.
SMenuCommand RunMenuCommand(CHostEditor& editor, const CMenuChoice& choose, const std::string& file)
{
    SMenuCommand command;
    std::error_code failure;
    const std::string answer = file.empty() ? file : std::filesystem::absolute(file, failure).string();
    const Driver::AlertResponder outside = Driver::GetAlertResponder();
    Driver::SetMenuChooser([&](const AppKit::SMenuModel& menu) {
        command.menuShown = true;
        return choose(menu);
    });
    Driver::SetPanelResponder([&](const AppKit::SPanelRequest&) -> std::optional<std::string> {
        if (command.panels++ > 0 || answer.empty())
            return std::nullopt;
        return answer;
    });
    Driver::SetAlertResponder([&](const AppKit::SAlertRequest& alert) {
        if (alert.style == AppKit::NSCriticalAlertStyle)
            command.errors.push_back(alert.informative);
        else if (outside)
            (void)outside(alert);
        return static_cast<int>(AppKit::NSAlertFirstButtonReturn);
    });
    if (Platform::Runtime::Object* window = editor.FindEditorWindow())
    {
        Driver::MouseDown(window, 1, 1, kRightButton, 0, 1);
        Driver::MouseUp(window, 1, 1, kRightButton);
        // What the chosen item posted to this thread runs now.
        Driver::Pump();
    }
    Driver::SetMenuChooser(nullptr);
    Driver::SetPanelResponder(nullptr);
    Driver::SetAlertResponder(outside);
    return command;
}

// A box's text on the one line of a message: its line breaks, blank lines among them, as blanks.
std::string OnOneLine(const std::string& text)
{
    std::string line;
    for (const char c : text)
    {
        if (c != '\n')
            line += c;
        else if (!line.empty() && line.back() != ' ')
            line += ' ';
    }
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    return line;
}

const char* const kNoMenu =
    "cannot reach the editor's menu: a right click on the top-left corner of its skin opens none";

int ApplyPreset(CHostEditor& editor, const std::string& preset, std::string& error)
{
    // A name of the factory bank is that preset; otherwise a name that looks like a file is one: a
    // path, a preset file's or an XML file's name, or a file that is there.
    std::error_code failure;
    const auto endsWith = [&preset](const std::string& end) {
        return preset.size() > end.size() && LowerAscii(preset.substr(preset.size() - end.size())) == end;
    };
    const bool fileLike = preset.find('/') != std::string::npos || endsWith(".preset") || endsWith(".xml") ||
                          std::filesystem::exists(preset, failure);
    std::vector<std::string> factory;
    bool fromBank = false;
    bool loadOffered = false;
    const SMenuCommand command = RunMenuCommand(
        editor,
        [&](const AppKit::SMenuModel& menu) -> CMenuPath {
            const int bank = FindItem(menu, kFactoryPresets);
            if (bank >= 0 && menu.entries[static_cast<size_t>(bank)].submenu != nullptr)
            {
                const AppKit::SMenuModel& presets = *menu.entries[static_cast<size_t>(bank)].submenu;
                for (const AppKit::SMenuModel::SEntry& entry : presets.entries)
                {
                    if (!entry.separator)
                        factory.push_back(entry.title);
                }
                const int item = FindItem(presets, preset);
                if (item >= 0)
                {
                    fromBank = true;
                    return std::vector<int>{bank, item};
                }
            }
            const int load = FindItem(menu, kLoadPreset);
            loadOffered = load >= 0;
            if (!fileLike || !loadOffered)
                return std::nullopt;
            return std::vector<int>{load};
        },
        fileLike ? preset : std::string());
    if (!command.menuShown)
        return error = kNoMenu, kExitFailure;
    if (!command.errors.empty())
    {
        // The editor's box names the file and what is wrong with it.
        return error = "the preset " + Quoted(preset) + " was refused: " + OnOneLine(BoxTexts(command.errors)),
               kExitFailure;
    }
    if (fromBank || (fileLike && command.panels > 0))
        return kExitSuccess;
    if (fileLike)
        return error = "cannot load the preset " + Quoted(preset) + ": the editor's menu offers no \"" +
                       kLoadPreset + "\"",
               kExitFailure;
    error = "the plug-in has no factory preset named " + Quoted(preset);
    if (factory.empty())
        error += " (it has none); a preset file is named by a path";
    else
    {
        error += "; its factory presets are ";
        for (size_t i = 0; i < factory.size(); ++i)
            error += (i == 0 ? "" : i + 1 == factory.size() ? " and " : ", ") + Quoted(factory[i]);
        error += DidYouMean(NearestNames(preset, factory));
    }
    return kExitUsage;
}

// Whether the text can start an XML document in one of the encodings a skin may be written in: a
// byte order mark, the zero bytes of UTF-16 or UTF-32 text, "<?xm" in EBCDIC, or blanks and then "<".
bool CanStartXml(const std::string& head)
{
    if (head.empty())
        return false;
    const auto first = static_cast<unsigned char>(head[0]);
    if (first == 0x00 || first == 0xEF || first == 0xFE || first == 0xFF || head.compare(0, 4, "\x4C\x6F\xA7\x94") == 0)
        return true;
    const size_t start = head.find_first_not_of(" \t\r\n");
    return start != std::string::npos && head[start] == '<';
}

// Why the file cannot be a skin, said before the editor is asked to load it, in the words the host
// uses for every file it reads; empty when it may be one.
std::string WhyNoSkinIn(const std::string& skin)
{
    CRegularFileReader file;
    std::string reason;
    if (!file.Open(skin.c_str(), static_cast<size_t>(Orvak::SkinEngine::CSkinParser::kMaxFileSize), reason))
        return "cannot read the skin " + Quoted(skin) + ": " + FileReasonInWords(reason);
    std::string head(std::min<size_t>(file.GetSize(), 256), '\0');
    if (!file.Read(head.data(), head.size(), reason))
        return "cannot read the skin " + Quoted(skin) + ": " + FileReasonInWords(reason);
    if (!CanStartXml(head))
        return "the skin " + Quoted(skin) + " is no skin file: " +
               (head.empty() ? "it is empty" : "it is not XML text");
    return {};
}

int ApplySkin(CHostEditor& editor, const std::string& skin, std::ostream& err, std::string& error)
{
    error = WhyNoSkinIn(skin);
    if (!error.empty())
        return kExitFailure;
    bool offered = false;
    const SMenuCommand command = RunMenuCommand(
        editor,
        [&](const AppKit::SMenuModel& menu) -> CMenuPath {
            const int item = FindItem(menu, kSetPresetSkin);
            offered = item >= 0;
            return offered ? CMenuPath(std::vector<int>{item}) : std::nullopt;
        },
        skin);
    if (!command.menuShown)
        return error = kNoMenu, kExitFailure;
    if (!offered)
        return error = "cannot use the skin " + Quoted(skin) + ": the editor's menu offers no \"" + kSetPresetSkin +
                       "\"",
               kExitFailure;
    // The editor asks for another file only when the one chosen failed; the one it had stays.
    if (command.panels != 1)
        return error = "the skin " + Quoted(skin) + " was refused: " + BoxTexts(command.errors), kExitFailure;
    if (!command.errors.empty())
        err << kProgram << ": warning: the skin " << Quoted(skin) << " loaded with errors: "
            << BoxTexts(command.errors) << "\n";
    return kExitSuccess;
}

// Reads an object of a document with a function of the caller's.
class CObjectReader final : public Serialization::IDeSerialize
{
public:
    using CRead = std::function<bool(const Serialization::IReadDataStream&)>;
    explicit CObjectReader(CRead read) : m_read(std::move(read)) {}
    bool DeSerialize(const Serialization::IReadDataStream& stream) override { return m_read(stream); }

private:
    CRead m_read;
};

// What the state holds of the skin's saved parameters: their names, and the value of the one asked for.
struct SSavedSkinParams
{
    std::vector<std::string> names;
    bool found = false;
    float value = 0.0f;
};

// The skin's saved parameters in the state document's text ("GUI", its skin state, its list
// "paramStates" of items with a "name" and a "value"), the one named `id` set to `*newValue` first when
// one is given and the text then written anew. False when the text holds no such list.
bool EditSavedSkinParams(std::string& document, const std::string& id, const float* newValue,
                         SSavedSkinParams& params)
{
    Serialization::CXmlDataObject state("Preset", Serialization::CXmlBaseDataObject::kNamedElements);
    if (!state.LoadFromText(document.c_str(), static_cast<int>(document.size())))
        return false;
    std::string name;
    CObjectReader item([&](const Serialization::IReadDataStream& stream) {
        char* text = nullptr;
        const bool named = stream.ReadString("name", text) && text != nullptr;
        const std::unique_ptr<char[]> owned(text);
        name = named ? text : "";
        if (!named || name != id)
            return named;
        // An item of an XML document is read through a stream over that item, which can be written.
        if (newValue != nullptr)
        {
            auto* writable =
                dynamic_cast<Serialization::IWriteDataStream*>(const_cast<Serialization::IReadDataStream*>(&stream));
            if (writable == nullptr || !writable->WriteFloat("value", *newValue))
                return false;
        }
        params.found = stream.ReadFloat("value", params.value);
        return params.found;
    });
    CObjectReader list([&](const Serialization::IReadDataStream& stream) {
        Serialization::CListItemKey key("param");
        int count = 0;
        if (!stream.ReadInt(key.Count(), count))
            return false;
        // The list ends at its first missing item, whatever its count says.
        for (int i = 0; i < count && stream.ReadObject(key.Item(i), item); ++i)
            params.names.push_back(name);
        return true;
    });
    CObjectReader skinState([&](const Serialization::IReadDataStream& stream) {
        return stream.ReadObject("paramStates", list);
    });
    CObjectReader gui([&](const Serialization::IReadDataStream& stream) {
        return stream.ReadObject("state", skinState);
    });
    if (!state.ReadObject("GUI", gui))
        return false;
    if (newValue == nullptr)
        return true;
    char* text = nullptr;
    if (!state.SaveToText(text) || text == nullptr)
        return false;
    document.assign(text);
    delete[] text;
    return true;
}

// The state chunk's document, as its text after the chunk's header.
bool TakeStateDocument(CBundleAnalyser& analyser, CBundleInstance::SChunk& chunk, std::string& document,
                       std::string& error)
{
    std::vector<CBundleInstance::SChunk> chunks;
    if (!analyser.GetInstance().GetChunks(chunks, error))
        return error = "cannot read the instance's state: " + error, false;
    for (CBundleInstance::SChunk& candidate : chunks)
    {
        if (candidate.id != CBundleInstance::kStateChunkId)
            continue;
        if (candidate.bytes.size() < static_cast<size_t>(kFicPlugInChunkHeaderSize))
            return error = "the instance's state chunk is shorter than its header", false;
        chunk = std::move(candidate);
        const auto* text = reinterpret_cast<const char*>(chunk.bytes.data()) + kFicPlugInChunkHeaderSize;
        document.assign(text, strnlen(text, chunk.bytes.size() - kFicPlugInChunkHeaderSize));
        return true;
    }
    error = "the instance keeps no state chunk";
    return false;
}

// Hands the instance its state document with the skin's saved parameter `id` at `value`, and reads
// back what the skin made of it: a value out of its parameter's range, for one, is brought within.
int HandOverSkinParam(CBundleAnalyser& analyser, const CBundleInstance::SChunk& chunk, std::string document,
                      const std::string& id, float value, float& taken, std::string& error)
{
    SSavedSkinParams params;
    if (!EditSavedSkinParams(document, id, &value, params) || !params.found)
        return error = "cannot set the skin's " + Quoted(id) + " in the instance's state", kExitFailure;
    // The chunk's header, the document and its end, laid out in one buffer made at its whole size.
    const auto header = static_cast<size_t>(kFicPlugInChunkHeaderSize);
    if (chunk.bytes.size() < header)
        return error = "the instance's state chunk is shorter than its header", kExitFailure;
    CBundleInstance::SChunk changed;
    changed.id = chunk.id;
    changed.bytes.resize(header + document.size() + 1, 0);
    std::memcpy(changed.bytes.data(), chunk.bytes.data(), header);
    std::memcpy(changed.bytes.data() + header, document.data(), document.size());
    const int32_t answer = analyser.GetInstance().HandOverChunk(changed);
    analyser.GetEngine().AnswerPendingTokens();
    if (answer != 0)
        return error = "the instance refused its state with the skin's " + Quoted(id) + " changed (host error " +
                       std::to_string(answer) + ")",
               kExitFailure;
    SSavedSkinParams held;
    CBundleInstance::SChunk now;
    if (!TakeStateDocument(analyser, now, document, error) || !EditSavedSkinParams(document, id, nullptr, held) ||
        !held.found)
        return error = "the skin's " + Quoted(id) + " is no longer in the instance's state", kExitFailure;
    taken = held.value;
    return kExitSuccess;
}

std::string NumberText(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// Whether the skin took `value`, within its range, as the nearest of whole steps: a parameter of the
// integer or enumeration type (a page) holds no value between them.
bool IsSteppedHold(float lowest, float highest, double value, float held)
{
    const auto whole = [](double x) { return std::nearbyint(x) == x; };
    return whole(lowest) && whole(highest) && whole(held) && !whole(value) && std::fabs(held - value) <= 0.5;
}

// The steps from `lowest` to `highest`, each named while they are few.
std::string StepsText(float lowest, float highest)
{
    constexpr double kNamedSteps = 12;
    if (static_cast<double>(highest) - lowest >= kNamedSteps)
        return "the whole numbers " + NumberText(lowest) + " to " + NumberText(highest);
    std::string text;
    for (double step = lowest; step <= highest; ++step)
        text += (step == lowest ? "" : step + 1 > highest ? " or " : ", ") + NumberText(step);
    return text;
}

// Far beyond any range a skin gives its parameters, so that the skin brings each to its range's end.
constexpr float kRangeProbe = 1e30f;

// Why the skin did not take the value, with the range its parameter takes, found by asking it to hold
// values far beyond either end; the instance gets back the state it had, so nothing is set.
int RefuseSkinParam(CBundleAnalyser& analyser, CBundleInstance::SChunk& original, const std::string& document,
                    const CSkinParamSetting& setting, float held, std::string& error)
{
    float lowest = 0.0f;
    float highest = 0.0f;
    const bool bounded =
        HandOverSkinParam(analyser, original, document, setting.id, -kRangeProbe, lowest, error) == kExitSuccess &&
        HandOverSkinParam(analyser, original, document, setting.id, kRangeProbe, highest, error) == kExitSuccess &&
        lowest > -kRangeProbe && highest < kRangeProbe;
    const int32_t answer = analyser.GetInstance().HandOverChunk(original);
    analyser.GetEngine().AnswerPendingTokens();
    if (answer != 0)
        return error = "the instance refused its own state back after the skin's " + Quoted(setting.id) +
                       " was tried (host error " + std::to_string(answer) + ")",
               kExitFailure;
    error = "the skin's " + Quoted(setting.id);
    // The skin's links may carry a probe elsewhere too: a ring of links that takes a low value high leaves
    // ends that cross, which are no range.
    const bool crossed = bounded && lowest > highest;
    if (!bounded)
        error += " does not take " + NumberText(setting.value) + " (it would hold " + NumberText(held) + ")";
    else if (!crossed && (setting.value < lowest || setting.value > highest))
        error += " takes " + NumberText(lowest) + " to " + NumberText(highest) + ", not " + NumberText(setting.value);
    else if (!crossed && IsSteppedHold(lowest, highest, setting.value, held))
        error += " takes " + StepsText(lowest, highest) + ", not " + NumberText(setting.value) +
                 ", a value between its steps";
    else
        // Within the range the probes found (or between ends that cross), yet not held: what the skin's
        // links write stands in its way, and the probes' range, itself bent by them, says nothing more.
        error += " does not take " + NumberText(setting.value) + " as it is (it would hold " + NumberText(held) + ")";
    return error += "; nothing was set", kExitUsage;
}

// A parameter of the skin's model, set as the state the instance keeps gives it: the skin's saved
// value, which an open editor takes at once.
int ApplySkinParam(CBundleAnalyser& analyser, const CSkinParamSetting& setting, std::string& error)
{
    CBundleInstance::SChunk chunk;
    std::string document;
    if (!TakeStateDocument(analyser, chunk, document, error))
        return kExitFailure;
    SSavedSkinParams params;
    if (!EditSavedSkinParams(document, setting.id, nullptr, params))
        return error = "cannot set the skin's " + Quoted(setting.id) + ": the instance's state holds no skin state",
               kExitFailure;
    if (!params.found)
    {
        error = "the skin keeps no parameter " + Quoted(setting.id) + " in the state";
        if (params.names.empty())
            return error += "; it keeps none", kExitUsage;
        error += "; it keeps ";
        for (size_t i = 0; i < params.names.size(); ++i)
            error += (i == 0 ? "" : i + 1 == params.names.size() ? " and " : ", ") + Quoted(params.names[i]);
        return error += DidYouMean(NearestNames(setting.id, params.names)), kExitUsage;
    }
    // A number past a float's range is past every skin parameter's: the skin is handed the float's
    // largest, which it brings within its range, and the value typed is refused as any out of range is.
    const double largest = std::numeric_limits<float>::max();
    const bool pastFloats = std::fabs(setting.value) > largest;
    const auto value = static_cast<float>(std::clamp(setting.value, -largest, largest));
    float held = 0.0f;
    if (const int status = HandOverSkinParam(analyser, chunk, document, setting.id, value, held, error);
        status != kExitSuccess)
        return status;
    if (held != value || pastFloats)
        return RefuseSkinParam(analyser, chunk, document, setting, held, error);
    return kExitSuccess;
}
} // namespace

int ApplyEditorOptions(CHostEditor& editor, CBundleAnalyser& analyser, const CHostOptions& options, std::ostream& err,
                       std::string& error)
{
    int status = kExitSuccess;
    if (!options.preset.empty())
        status = ApplyPreset(editor, options.preset, error);
    if (status == kExitSuccess && !options.skin.empty())
        status = ApplySkin(editor, options.skin, err, error);
    // The instance hears of what the editor changed before anything reads it.
    analyser.GetEngine().AnswerPendingTokens();
    for (size_t i = 0; status == kExitSuccess && i < options.skinParams.size(); ++i)
        status = ApplySkinParam(analyser, options.skinParams[i], error);
    Driver::Pump();
    return status;
}
} // namespace Host
