#pragma once

#include "Host/CBundleAnalyser.h"
#include "Host/CHostEditor.h"
#include "Support/PngFile.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace DefaultSkinTest
{
// The bundle's data folder as the build made it, and the factory default skin in it.
std::string DataFolder();
std::string SkinPath();

// One element as the skin parser hands it to the skin's handlers: templates, repeats, definitions and
// variables applied, with the variables the plug-in's editor defines.
struct SElement
{
    std::string name;
    std::map<std::string, std::string> attributes;

    [[nodiscard]] std::string Get(const std::string& attribute) const;
};
// Every element of the skin file in document order, the MODEL section's included; false when the
// parse failed (the log's text in `log`).
bool ReadSkinElements(const std::string& path, std::vector<SElement>& elements, std::string& log);

// "model.id" of each object a model file marks as exposed, prefixed by the model's own id.
std::vector<std::string> ExposedModelObjects(const std::string& modelPath);

// A rectangle of the editor's pixels, right and bottom excluded.
struct SBox
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    [[nodiscard]] int Width() const { return right - left; }
    [[nodiscard]] int Height() const { return bottom - top; }
    [[nodiscard]] int Area() const { return Width() * Height(); }
    [[nodiscard]] int CenterX() const { return (left + right) / 2; }
    [[nodiscard]] int CenterY() const { return (top + bottom) / 2; }
    [[nodiscard]] bool Overlaps(const SBox& other) const
    {
        return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
    }
};
// The areas where two pictures of one size differ, each pixel's change joined to changes a few pixels
// away, the largest first. Empty when they do not differ (or differ in size).
std::vector<SBox> ChangedAreas(const OrvakTest::SRgbaPicture& before, const OrvakTest::SRgbaPicture& after);

// The saved value of one of the skin's persistent objects in the text of a saved state; empty for none.
std::string SavedSkinValue(const std::string& state, const std::string& name);

// A PNG file read as 8-bit RGBA; empty when it cannot be read.
OrvakTest::SRgbaPicture ReadPng(const std::string& path);
// The top-left corners where the image is drawn in the picture: its opaque pixels (alpha 255) there,
// but for at most `allowedMisses` of them (what another drawing covers), within a small difference of
// colour. Matches that overlap a better one are left out.
struct SMatch
{
    int x = 0;
    int y = 0;
    int misses = 0;
};
std::vector<SMatch> FindImage(const OrvakTest::SRgbaPicture& picture, const OrvakTest::SRgbaPicture& image,
                              int allowedMisses);

// The product's bundle in this process as a host runs it: one instance, its editor open in a plug-in
// window of the host's, in the Headless kit; no audio until a test renders some.
class CHostedEditor
{
public:
    CHostedEditor();
    ~CHostedEditor();
    CHostedEditor(const CHostedEditor&) = delete;
    CHostedEditor& operator=(const CHostedEditor&) = delete;

    // False with a message when the bundle, its instance or its editor (unless not wanted yet) did not
    // open.
    bool Open(std::string& error, bool withEditor = true);
    void CloseEditor();
    // The editor closed and the instance and bundle gone, as when the host quits.
    void CloseAll();
    bool ReopenEditor(std::string& error);

    Host::CBundleAnalyser& Analyser() { return *m_analyser; }
    Host::CBundleInstance& Instance() { return m_analyser->GetInstance(); }
    [[nodiscard]] Platform::Runtime::Object* Window() const;
    [[nodiscard]] int Width() const { return m_editor ? m_editor->GetWidth() : 0; }
    [[nodiscard]] int Height() const { return m_editor ? m_editor->GetHeight() : 0; }

    // Lets the editor's timers tick and the host read the instance's tokens, then pictures the editor.
    OrvakTest::SRgbaPicture Picture();
    // Turns the main loop for a while (the editor's timers tick) and answers the engine's tokens.
    void Settle();

    // The host's control of that name (the analyser's row names; "Master Bypass" is control 1) and
    // the control value that sets it to the text ("Gain=12").
    int Control(const std::string& assignment, int32_t& value) const;
    // Sets a control as the host's automation does, and lets the editor follow.
    void SetControl(int control, int32_t value);
    [[nodiscard]] int32_t ControlValue(int control) const;

    // Renders the generated signal's blocks from `fromSeconds` for `seconds`.
    void Render(double fromSeconds, double seconds);

private:
    std::unique_ptr<Host::CBundleAnalyser> m_analyser;
    std::unique_ptr<Host::CHostEditor> m_editor;
};

// The areas of the editor that show a tooltip, one for each text, found on a grid of 8 pixels.
std::vector<SBox> TooltipAreas(CHostedEditor& editor);
// The area of TooltipAreas that shows this text, found on the same grid from the top down to the first
// row past it (each place asked is a hit test of the whole editor); none when no place shows it.
std::optional<SBox> TooltipArea(CHostedEditor& editor, const std::string& text);

// The areas of the editor that change when the control goes from one value to another, the largest
// first; the control is left at `to`.
std::vector<SBox> AreasShowingControl(CHostedEditor& editor, int control, int32_t from, int32_t to);
} // namespace DefaultSkinTest
