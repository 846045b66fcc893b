#pragma once

// The pictures of the factory skin, drawn on Cairo: film strips, bars, thumbs, button states, icons,
// the pieces of the panels' frames and the background. The same build always draws the same bytes.

#include <string>
#include <vector>

namespace BundleTools
{
// Draws every picture into `skinsFolder`, which must be an existing folder "Skins" (not a link) of a
// bundle's data folder ("<module> data").
// Each file is written beside its final name and then renamed over it, so a link planted at that
// name is replaced, never followed. False with `error` said when anything could not be written.
bool WriteSkinImages(const std::string& skinsFolder, std::string& error);

// The names of the files WriteSkinImages writes, in the order it writes them.
std::vector<std::string> SkinImageNames();

// True when `folder` is a data folder's "Skins" folder, no link, that may receive the pictures.
bool IsSkinsFolder(const std::string& folder, std::string& error);

// The file names a skin text gives in its image attributes ("image", "image_hover", "thumb_image",
// "background_image", ...), each once, in the order of the text; a name that a template makes from
// one of its parameters stands for the names made from every value the calls give that parameter.
std::vector<std::string> ImageAttributeValues(const std::string& skinText);

// Every image the skin file names exists beside it, a plain file inside the skin's folder: false with
// the missing or stray ones in `error` otherwise.
bool CheckSkinImages(const std::string& skinFile, std::string& error);
} // namespace BundleTools
