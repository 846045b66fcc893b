/*
 * Gives the default skin's tests three tools: reading skin and model files into flat lists of
 * elements, running the plug-in bundle with its editor in a headless kit, and finding things in
 * pictures of that editor. The readers scan a file's text for element names first, because the
 * parser needs a handler registered by name before it parses. CHostedEditor owns the analyser and
 * the editor; Open has to succeed before controls, pictures or rendering are used. The free
 * functions at the end drive such an editor and report rectangles, so a test can tell where a
 * control or a tooltip shows.
 */
#include "DefaultSkin/DefaultSkinSupport.h"

#include "Host/CGeneratedSignal.h"
#include "Orvak/Containers/IConstNamedAttributes.h"
#include "Orvak/CoreUtilities/CMemMessageLog.h"
#include "Orvak/SkinEngine/Parser/CSkinParser.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Driver.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/Thread.h"
#include "PluginsFilters/LumetraProDescription.h"
#include "Orvak/DataModel/Objects/IConstProductInfo.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <iterator>
#include <regex>

namespace DefaultSkinTest
{
using Orvak::Containers::IConstNamedAttributes;
using Orvak::SkinEngine::CSkinParser;

std::string DataFolder() { return ORVAK_BUNDLE_DATA_DIR; }

std::string SkinPath() { return DataFolder() + "/Skins/default.xml"; }

// A missing attribute and an empty one give the same answer; look in the map itself to tell them
// apart.
std::string SElement::Get(const std::string& attribute) const
{
    const auto found = attributes.find(attribute);
    return found != attributes.end() ? found->second : std::string();
}

namespace
{
// Hands every element to one list, whatever its name.
class CElementRecorder final : public CSkinParser::CStartHandler
{
public:
    // The list is held by reference and has to outlive the parse. Recorders for different names
    // share one list, which is what keeps the elements in document order.
    CElementRecorder(std::string name, std::vector<SElement>& elements) : m_name(std::move(name)), m_elements(elements)
    {
    }
    bool Execute(const IConstNamedAttributes& attributes) override
    {
        SElement element{m_name, {}};
        std::unique_ptr<Orvak::Containers::IConstValueIterator<const char*>> names(attributes.CreateNamesIterator());
        std::unique_ptr<Orvak::Containers::IConstValueIterator<const char*>> values(attributes.CreateValuesIterator());
        // The two iterators move in step and just the names are tested for the end, so this relies
        // on both having the same length.
        for (names->MoveToFirst(), values->MoveToFirst(); !names->IsAtEnd(); names->MoveToNext(), values->MoveToNext())
            element.attributes[names->GetValue()] = values->GetValue();
        m_elements.push_back(std::move(element));
        return true;
    }

private:
    // Execute receives the attributes but not the element's name, so the name is kept from
    // registration.
    std::string m_name;
    std::vector<SElement>& m_elements;
};

// A file that cannot be opened gives an empty string. Binary mode keeps the bytes as they are,
// which ReadPng needs.
std::string ReadText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The names of the elements that the file's text holds, reserved ones included, comments left out.
std::vector<std::string> ElementNamesOfText(const std::string& text)
{
    // [\s\S] also matches line breaks, and the lazy *? ends at the first "-->", so text between
    // two comments survives.
    const std::string uncommented = std::regex_replace(text, std::regex("<!--[\\s\\S]*?-->"), "");
    // The names that definitions and templates give are the parser's own: they reach the handlers of
    // the elements they stand for.
    std::vector<std::string> defined;
    const std::regex definitions("<DEFINE\\b[^>]*>([\\s\\S]*?)</DEFINE>");
    // Matches a definition such as <BigKnob base_type="Knob">, where BigKnob is the new name.
    const std::regex definition("<([A-Za-z_][A-Za-z0-9_.]*)\\s[^>]*base_type=");
    // The \b before id keeps an attribute like grid="..." from being taken for the template's id.
    const std::regex templateId("<TEMPLATE\\s[^>]*\\bid=\"([^\"]+)\"");
    for (auto block = std::sregex_iterator(uncommented.begin(), uncommented.end(), definitions);
         block != std::sregex_iterator(); ++block)
    {
        // Needs to be a named string: the regex iterators below point into it and would dangle on
        // a temporary.
        const std::string inside = (*block)[1];
        for (auto it = std::sregex_iterator(inside.begin(), inside.end(), definition); it != std::sregex_iterator(); ++it)
            defined.push_back((*it)[1]);
    }
    for (auto it = std::sregex_iterator(uncommented.begin(), uncommented.end(), templateId); it != std::sregex_iterator();
         ++it)
        defined.push_back((*it)[1]);
    std::vector<std::string> names;
    // A letter or underscore must follow the bracket, so closing tags and the <?xml line do not
    // match.
    const std::regex open("<([A-Za-z_][A-Za-z0-9_.]*)");
    for (auto it = std::sregex_iterator(uncommented.begin(), uncommented.end(), open); it != std::sregex_iterator(); ++it)
    {
        const std::string name = (*it)[1];
        // Keeps a name once, in order of first appearance, and drops those that definitions and
        // templates introduced.
        if (std::find(names.begin(), names.end(), name) == names.end() &&
            std::find(defined.begin(), defined.end(), name) == defined.end())
            names.push_back(name);
    }
    // A base type may appear only as the base of a definition.
    const std::regex base("base_type=\"([A-Za-z_][A-Za-z0-9_.]*)\"");
    for (auto it = std::sregex_iterator(uncommented.begin(), uncommented.end(), base); it != std::sregex_iterator(); ++it)
    {
        const std::string name = (*it)[1];
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    }
    return names;
}
} // namespace

// Elements are appended to the caller's list without clearing it, while the log is replaced.
bool ReadSkinElements(const std::string& path, std::vector<SElement>& elements, std::string& log)
{
    // Declared before the parser, which is given its address, so that it is destroyed after it.
    Orvak::CoreUtilities::CMemMessageLog messages;
    CSkinParser parser(&messages);
    parser.SetRootElementName("SKIN");
    parser.ResetElementHandlers();
    // Every name the file writes gets a recorder; the reserved ones it replaces are applied by the parser
    // and never reach a handler, so they are left registered.
    const char* reserved[] = {"TEMPLATE", "DEFINE", "UNDEFINE", "VARIABLE", "LOCAL_VARIABLE", "INCLUDE",
                              "INCLUDE_ONCE", "REPEAT", "SCRIPT", "TEMPLATE_INNER_CONTENT"};
    std::vector<std::string> names = ElementNamesOfText(ReadText(path));
    for (const std::string& name : names)
    {
        if (std::find(std::begin(reserved), std::end(reserved), name) == std::end(reserved))
            parser.RegisterElementStartHandler(name.c_str(), new CElementRecorder(name, elements));
    }
    // The variables the plug-in's editor defines for its skins.
    const char* product = PluginsFilters::GetProductInfo().GetName();
    parser.DefineVariable("PLUGIN_NAME", product != nullptr ? product : "");
    // The input count is one above the description's, the output count is taken as it is: 12
    // described inputs give "13".
    parser.DefineVariable("PLUGIN_INPUT_PARAMS_COUNT",
                          std::to_string(PluginsFilters::GetLumetraProInputParamsInfo().GetCount() + 1).c_str());
    parser.DefineVariable("PLUGIN_OUTPUT_PARAMS_COUNT",
                          std::to_string(PluginsFilters::GetLumetraProOutputParamsInfo().GetCount()).c_str());
    parser.DefineVariable("PLUGIN_AUDIO_INPUTS_COUNT", "2");
    parser.DefineVariable("PLUGIN_AUDIO_OUTPUTS_COUNT", "2");
    const bool parsed = parser.Parse(path.c_str());
    // The log is filled whether or not the parse succeeded, so messages from a successful parse
    // reach the caller too.
    log.clear();
    const auto& entries = messages.GetEntries();
    for (int i = 0; i < entries.GetCount(); ++i)
        log += std::string(entries[i].text.GetString()) + "\n";
    return parsed;
}

// A failed parse or a root other than MODEL gives an empty list, the same as a model that exposes
// nothing.
std::vector<std::string> ExposedModelObjects(const std::string& modelPath)
{
    std::vector<SElement> elements;
    std::string log;
    Orvak::CoreUtilities::CMemMessageLog messages;
    CSkinParser parser(&messages);
    parser.SetRootElementName("MODEL");
    parser.ResetElementHandlers();
    for (const std::string& name : ElementNamesOfText(ReadText(modelPath)))
        parser.RegisterElementStartHandler(name.c_str(), new CElementRecorder(name, elements));
    std::vector<std::string> objects;
    if (!parser.Parse(modelPath.c_str()) || elements.empty() || elements[0].name != "MODEL")
        return objects;
    // The root's start handler runs before those of its children, so element 0 carries the model's
    // id.
    const std::string model = elements[0].Get("id");
    for (const SElement& element : elements)
    {
        // An element with id "gain" in a model with id "Main" becomes "Main.gain". The flag has to
        // be exactly "true", and elements without an id are passed over.
        if (element.Get("exposed") == "true" && !element.Get("id").empty())
            objects.push_back(model + "." + element.Get("id"));
    }
    return objects;
}

// Marks the cells that hold a changed pixel, then flood-fills from each unvisited one to gather
// connected cells into a box. Boxes are therefore aligned to cells and can be a few pixels larger
// than the change itself.
std::vector<SBox> ChangedAreas(const OrvakTest::SRgbaPicture& before, const OrvakTest::SRgbaPicture& after)
{
    std::vector<SBox> areas;
    if (before.width != after.width || before.height != after.height || before.width <= 0)
        return areas;
    // Changes are joined over cells of a few pixels, so that a knob's frame or a text counts as one area
    // even where parts of it stay as they were.
    constexpr int kCell = 4;
    // Rounded up so that a partial cell at the edge counts: a width of 10 gives 3 columns, the
    // last covering pixels 8 and 9.
    const int columns = (before.width + kCell - 1) / kCell;
    const int rows = (before.height + kCell - 1) / kCell;
    // 0 is unchanged, 1 is changed and not yet in an area, 2 is already taken into one.
    std::vector<int> cells(static_cast<size_t>(columns * rows), 0);
    for (int y = 0; y < before.height; ++y)
    {
        for (int x = 0; x < before.width; ++x)
        {
            if (before.At(x, y) != after.At(x, y))
                cells[static_cast<size_t>((y / kCell) * columns + x / kCell)] = 1;
        }
    }
    for (int start = 0; start < columns * rows; ++start)
    {
        if (cells[static_cast<size_t>(start)] != 1)
            continue;
        // Starts inside out, with left and top at the far edges and right and bottom at 0, so the
        // first cell sets all four sides.
        SBox box{before.width, before.height, 0, 0};
        std::vector<int> stack{start};
        cells[static_cast<size_t>(start)] = 2;
        while (!stack.empty())
        {
            const int cell = stack.back();
            stack.pop_back();
            const int cx = cell % columns;
            const int cy = cell / columns;
            box.left = std::min(box.left, cx * kCell);
            box.top = std::min(box.top, cy * kCell);
            // Clipped to the picture: with a width of 10 the last column would otherwise end at
            // 12.
            box.right = std::max(box.right, std::min((cx + 1) * kCell, before.width));
            box.bottom = std::max(box.bottom, std::min((cy + 1) * kCell, before.height));
            // Diagonal neighbours count as connected. The cell itself is visited as well but is
            // already 2.
            for (int dy = -1; dy <= 1; ++dy)
            {
                for (int dx = -1; dx <= 1; ++dx)
                {
                    const int nx = cx + dx;
                    const int ny = cy + dy;
                    if (nx < 0 || ny < 0 || nx >= columns || ny >= rows)
                        continue;
                    int& next = cells[static_cast<size_t>(ny * columns + nx)];
                    if (next == 1)
                    {
                        // Marked when pushed, not when popped, so a cell reachable from several
                        // neighbours goes on the stack once.
                        next = 2;
                        stack.push_back(ny * columns + nx);
                    }
                }
            }
        }
        areas.push_back(box);
    }
    // Areas of equal size stay in the order the scan found them, from the top row down.
    std::stable_sort(areas.begin(), areas.end(), [](const SBox& a, const SBox& b) { return a.Area() > b.Area(); });
    return areas;
}

std::string SavedSkinValue(const std::string& state, const std::string& name)
{
    // The two tags have to follow each other directly; white space between them in the state would
    // prevent a match.
    const std::string key = "<name>" + name + "</name><value>";
    const size_t start = state.find(key);
    if (start == std::string::npos)
        return {};
    const size_t from = start + key.size();
    // The value ends at the next '<' and is returned as written, with entities still escaped.
    // Without a '<' the length is larger than what is left, and substr stops at the end of the
    // text.
    return state.substr(from, state.find('<', from) - from);
}

OrvakTest::SRgbaPicture ReadPng(const std::string& path)
{
    const std::string text = ReadText(path);
    return OrvakTest::DecodePng(std::vector<unsigned char>(text.begin(), text.end()));
}

// Tries the image at each position of the picture, then keeps the best of the matches that
// overlap. Transparent and half-transparent pixels are ignored, since what lies behind them shows
// through.
std::vector<SMatch> FindImage(const OrvakTest::SRgbaPicture& picture, const OrvakTest::SRgbaPicture& image,
                              int allowedMisses)
{
    constexpr int kTolerance = 6;
    std::vector<std::pair<int, int>> opaque;
    for (int y = 0; y < image.height; ++y)
    {
        for (int x = 0; x < image.width; ++x)
        {
            // The top byte of a pixel is its alpha.
            if ((image.At(x, y) >> 24) == 0xFF)
                opaque.emplace_back(x, y);
        }
    }
    // Compares the three colour bytes and leaves alpha out. A channel of 0x10 is near 0x16, a
    // difference of 6, but not 0x17. The casts to int come first because an unsigned difference
    // would wrap.
    const auto near = [](uint32_t a, uint32_t b) {
        for (int shift = 0; shift < 24; shift += 8)
        {
            const int difference = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
            if (std::abs(difference) > kTolerance)
                return false;
        }
        return true;
    };
    std::vector<SMatch> matches;
    // With no pixels to compare, every position would count as a perfect match.
    if (opaque.empty())
        return matches;
    // The <= lets the image touch the bottom and right edges. An image larger than the picture
    // gives no positions at all.
    for (int top = 0; top + image.height <= picture.height; ++top)
    {
        for (int left = 0; left + image.width <= picture.width; ++left)
        {
            int misses = 0;
            for (const auto& [x, y] : opaque)
            {
                // Misses are counted for pixels that are not near, and the loop gives up at the
                // first one too many, which keeps wrong positions cheap.
                if (!near(picture.At(left + x, top + y), image.At(x, y)) && ++misses > allowedMisses)
                    break;
            }
            if (misses <= allowedMisses)
                matches.push_back({left, top, misses});
        }
    }
    // Fewest misses first, because the loop below keeps a match when nothing before it overlaps
    // it.
    std::stable_sort(matches.begin(), matches.end(), [](const SMatch& a, const SMatch& b) { return a.misses < b.misses; });
    std::vector<SMatch> kept;
    for (const SMatch& match : matches)
    {
        const bool overlaps = std::any_of(kept.begin(), kept.end(), [&](const SMatch& better) {
            // Both boxes have the image's size, so they overlap when they are closer than that on
            // both axes: for a width of 20, x 100 and 119 can overlap, 100 and 120 cannot.
            return std::abs(better.x - match.x) < image.width && std::abs(better.y - match.y) < image.height;
        });
        if (!overlaps)
            kept.push_back(match);
    }
    return kept;
}

CHostedEditor::CHostedEditor()
{
    Platform::AppKit::Start(Platform::AppKit::EBackendKind::Headless);
}

CHostedEditor::~CHostedEditor()
{
    CloseAll();
}

// The editor was opened on the analyser's instance, so it goes first. Calling this again is
// harmless, as it is when the destructor follows an explicit call.
void CHostedEditor::CloseAll()
{
    CloseEditor();
    m_analyser.reset();
    Platform::AppKit::Driver::Pump();
}

bool CHostedEditor::Open(std::string& error, bool withEditor)
{
    // Runs at the generated signal's own rate, so the seconds given to Render correspond to the
    // frames the engine plays.
    m_analyser = Host::CBundleAnalyser::Open(ORVAK_BUNDLE_DIR, Host::CGeneratedSignal::kSampleRate, error);
    if (m_analyser == nullptr || !m_analyser->Start(Host::CGeneratedSignal::kSampleRate, error))
        return false;
    return !withEditor || ReopenEditor(error);
}

void CHostedEditor::CloseEditor()
{
    // The answer dereferences m_editor, so it is taken away before the editor is; a resize during
    // the closing would otherwise reach a null pointer.
    if (m_analyser != nullptr)
        m_analyser->GetEngine().SetViewResizedAnswer(nullptr);
    m_editor.reset();
    Platform::AppKit::Driver::Pump();
}

// Needs a successful start of the analyser, which it uses without a check. An editor that is still
// open is closed first.
bool CHostedEditor::ReopenEditor(std::string& error)
{
    CloseEditor();
    const char* product = PluginsFilters::GetProductInfo().GetName();
    m_editor = Host::CHostEditor::Open(m_analyser->GetInstance(), product != nullptr ? product : "", error);
    if (m_editor == nullptr)
        return false;
    // Set once the editor is known to exist, since the answer uses it unchecked.
    m_analyser->GetEngine().SetViewResizedAnswer([this] { m_editor->OnViewResized(); });
    Settle();
    // The comma expression stores the message and yields false. The editor stays open in that case
    // until it is closed or reopened.
    return Window() != nullptr || (error = "the editor has no window of its own", false);
}

Platform::Runtime::Object* CHostedEditor::Window() const
{
    return m_editor != nullptr ? m_editor->FindEditorWindow() : nullptr;
}

void CHostedEditor::Settle()
{
    // Longer than the slowest timer of a skin, so that every display has followed its value.
    Platform::Foundation::CThread::Main()->RunLoop().RunUntil([] { return false; }, 150'000'000);
    // The condition above is false throughout, so the loop runs for its full time. Tokens are
    // answered after it, to include those that the timers caused.
    m_analyser->GetEngine().AnswerPendingTokens();
    Platform::AppKit::Driver::Pump();
}

OrvakTest::SRgbaPicture CHostedEditor::Picture()
{
    // Settling first lets displays that follow their values by timer catch up before the snapshot.
    // Without a window the picture is empty.
    Settle();
    Platform::Runtime::Object* window = Window();
    return window != nullptr ? OrvakTest::DecodePng(Platform::AppKit::Driver::SnapshotPng(window))
                             : OrvakTest::SRgbaPicture();
}

// Returns 0 when the assignment cannot be resolved; the error text is dropped, so a caller has to
// check for 0.
int CHostedEditor::Control(const std::string& assignment, int32_t& value) const
{
    int control = 0;
    std::string error;
    return m_analyser->ResolveAssignment(assignment, control, value, error) ? control : 0;
}

void CHostedEditor::SetControl(int control, int32_t value)
{
    Instance().SetControlValue(control, value);
    m_analyser->GetEngine().AnswerPendingTokens();
    Settle();
}

int32_t CHostedEditor::ControlValue(int control) const
{
    // Pending tokens are answered before the value is read. The method can be const because the
    // analyser is reached through a pointer.
    m_analyser->GetEngine().AnswerPendingTokens();
    return m_analyser->GetInstance().GetControlValue(control);
}

// Frames are numbered from the signal's start, not from the previous call, so a test continues the
// signal by passing the end of the last stretch as the next start.
void CHostedEditor::Render(double fromSeconds, double seconds)
{
    constexpr int kBlock = 512;
    const auto first = static_cast<int64_t>(fromSeconds * Host::CGeneratedSignal::kSampleRate);
    const auto count = static_cast<int64_t>(seconds * Host::CGeneratedSignal::kSampleRate);
    std::vector<float> left(kBlock);
    std::vector<float> right(kBlock);
    for (int64_t done = 0; done < count; done += kBlock)
    {
        // The last block holds the remainder: 1200 frames are rendered as 512, 512 and 176.
        const int frames = static_cast<int>(std::min<int64_t>(kBlock, count - done));
        for (int i = 0; i < frames; ++i)
            Host::CGeneratedSignal::GetFrame(first + done + i, left[static_cast<size_t>(i)], right[static_cast<size_t>(i)]);
        m_analyser->RenderBlock(left.data(), right.data(), frames);
        // Answered after each block, so tokens do not pile up over a long stretch.
        m_analyser->GetEngine().AnswerPendingTokens();
    }
}

// Setting `from` first makes the result independent of where the control stood. If both values
// look alike the list is empty.
std::vector<SBox> AreasShowingControl(CHostedEditor& editor, int control, int32_t from, int32_t to)
{
    editor.SetControl(control, from);
    const OrvakTest::SRgbaPicture before = editor.Picture();
    editor.SetControl(control, to);
    return ChangedAreas(before, editor.Picture());
}

namespace
{
constexpr int kTooltipStep = 8;

// Right and bottom are exclusive, hence the + 1: the box {4, 4, 5, 5} with the point (12, 4)
// becomes {4, 4, 13, 5}.
void Include(SBox& box, int x, int y)
{
    box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1), std::max(box.bottom, y + 1)};
}
} // namespace

// Boxes are keyed by text, so two places with the same tooltip end up in one box that spans both.
std::vector<SBox> TooltipAreas(CHostedEditor& editor)
{
    std::map<std::string, SBox> areas;
    Platform::Runtime::Object* window = editor.Window();
    // Starting half a step in puts the points at 4, 12, 20 and so on, the middle of each grid
    // cell. Edges are thus known to the grid's precision, not to the pixel.
    for (int y = kTooltipStep / 2; y < editor.Height(); y += kTooltipStep)
    {
        for (int x = kTooltipStep / 2; x < editor.Width(); x += kTooltipStep)
        {
            const std::optional<std::string> text = Platform::AppKit::Driver::TooltipAt(window, x, y);
            // try_emplace leaves an existing box alone and returns it. For a new text it makes a
            // box of one pixel, which Include then does not change.
            if (text)
                Include(areas.try_emplace(*text, SBox{x, y, x + 1, y + 1}).first->second, x, y);
        }
    }
    std::vector<SBox> boxes;
    for (const auto& entry : areas)
        boxes.push_back(entry.second);
    std::stable_sort(boxes.begin(), boxes.end(), [](const SBox& a, const SBox& b) { return a.Area() > b.Area(); });
    return boxes;
}

std::optional<SBox> TooltipArea(CHostedEditor& editor, const std::string& wanted)
{
    std::optional<SBox> area;
    Platform::Runtime::Object* window = editor.Window();
    for (int y = kTooltipStep / 2; y < editor.Height(); y += kTooltipStep)
    {
        bool inRow = false;
        for (int x = kTooltipStep / 2; x < editor.Width(); x += kTooltipStep)
        {
            // A place without a tooltip gives an empty optional, which is unequal to any string,
            // even an empty one.
            if (Platform::AppKit::Driver::TooltipAt(window, x, y) != wanted)
                continue;
            inRow = true;
            if (area)
                Include(*area, x, y);
            else
                area = SBox{x, y, x + 1, y + 1};
        }
        // The first grid row without a hit below the area ends the search. A second place with the
        // same text further down is left out, whereas TooltipAreas would join it.
        if (area && !inRow)
            break;
    }
    return area;
}
} // namespace DefaultSkinTest
