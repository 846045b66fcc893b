#pragma once

#include "SkinEngine/UI/SkinUITestSupport.h"

#include "Orvak/Core/C2DSize.h"

#include <string>
#include <utility>
#include <vector>

namespace OrvakTest
{
// A skin shown in the host window of a skin window test, with the skin UI's own elements only (no saved
// state), drawn as the editor draws it. The pictures red.png (12x10, opaque), blue.png (16x6, opaque),
// teal.png (20x12, opaque) and ghost.png (14x14, purple at alpha 110) lie beside the skins.
class ShownSkinTest : public SkinWindowTest
{
protected:
    void SetUp() override;

    // What the editor shows: the host window's pixels and the skin window's size.
    struct SShown
    {
        std::vector<unsigned char> png;
        Orvak::Core::C2DSize size;

        bool operator==(const SShown& other) const { return png == other.png && size == other.size; }
    };

    // Values a skin is written at: each "@name@" in its text stands for the value named.
    using SValues = std::vector<std::pair<std::string, int>>;
    static std::string At(std::string text, const SValues& values);
    // The skin written with the values, shown fresh and let refresh.
    SShown Written(const std::string& skin, const SValues& values);
    // The count of the skin's collection, -1 where it has none of that identifier.
    int Count(const char* id);

    // Loads the skin in a new skin window and draws the whole host window.
    [[nodiscard]] bool Show(const std::string& skin);
    // The same with the window given a saved state first (the window's own document, "GUI"), as an
    // editor opened on a saved project is: the skin opens with it.
    [[nodiscard]] bool Show(const std::string& skin, const std::string& state);
    // Sets the skin's parameter, as a link or the user does.
    void Set(const char* id, float value);
    // A saved editor state in which each parameter named holds its value (the parameter `id` `value`), as
    // the window's document holds it.
    static std::string StateOf(const std::vector<std::pair<std::string, int>>& params);
    static std::string StateOf(const char* id, int value) { return StateOf({{id, value}}); }
    // A state given to the window as a preset or the host gives it: applied to the skin shown, or kept
    // for the next skin loaded.
    void ApplyState(const std::string& state);
    void ApplyState(const char* id, int value) { ApplyState(StateOf(id, value)); }
    // The window's state as it saves it, in its document's text.
    std::string SavedState();
    // Lets one refresh of the skin's displays pass: what waited for it goes in, then a display pass
    // draws only what asked to be drawn again.
    void Refresh();
    // Draws what waits to be drawn, then takes the picture.
    SShown Take();
};
} // namespace OrvakTest
