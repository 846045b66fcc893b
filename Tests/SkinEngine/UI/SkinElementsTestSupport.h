#pragma once

#include "GUI/Mac/NativeTestSupport.h"
#include "SkinEngine/Parser/SkinParserTestSupport.h"

#include "Orvak/CoreUtilities/CMemMessageLog.h"
#include "Orvak/GUI/LightWidgets/CGraphicsLightWidget.h"
#include "Orvak/GUI/Mac/CWidget.h"
#include "Orvak/Graphics/CColorDrawer.h"
#include "Orvak/Layout/CGroupLayoutCell.h"
#include "Orvak/SkinEngine/Model/ModelInterfaces.h"
#include "Orvak/SkinEngine/Parser/CSkinParser.h"
#include "Orvak/SkinEngine/UI/CGUISkinData.h"
#include "Orvak/SkinEngine/UI/CSkinUIElementsHandler.h"
#include "Orvak/SkinEngine/UI/ISkinUIElementsExtension.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace OrvakTest
{
// A native widget that notes whether its redraws are deferred.
class CRecordingWidget : public Orvak::GUI::CCustomWidget
{
public:
    void SetDeferredRedraw(bool deferred) override;

    bool deferredRedraw = false;
};

// Elements of a test, each opened by the operation given for its name (and closed as the handler
// closes that name).
class CElementOpens : public Orvak::SkinEngine::ISkinUIElementsExtension
{
public:
    using Open = std::function<bool(Orvak::SkinEngine::CSkinUIElementsHandler&,
                                    const Orvak::Containers::IConstNamedAttributes&)>;

    void RegisterElements(Orvak::SkinEngine::CSkinUIElementsHandler& handler) override;

    std::map<std::string, Open> opens;
};

// The "name" attribute, or the empty text.
std::string NameOf(const Orvak::Containers::IConstNamedAttributes& attributes);

// A handler of the full parse on a parser and a skin data without window, building under a root
// column 300 by 100 and a root light widget that the test owns, in light mode.
class SkinElementsTest : public CNativeTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The root cell and light widget as the base state's parents.
    void UseRoot(bool lightMode);
    // Parses the skin's content with the names the skin asks for, then lays the root out.
    bool Parse(const std::string& content, const std::vector<std::string>& asked = {},
               const std::string& skinFile = "skin.xml");
    // Back to an empty skin, file existence forgotten.
    void Restart(bool lightMode = true);

    Orvak::SkinEngine::CParamObject* Find(const char* name);
    Orvak::SkinEngine::CConstParamObject* FindConst(const char* name);
    std::vector<std::string> Warnings() const;
    // The light widgets under the root light widget, bottom to top.
    std::vector<Orvak::GUI::ILightWidget*> RootChildren();

    Orvak::SkinEngine::Testing::CTempFolder folder;
    Orvak::CoreUtilities::CMemMessageLog log;
    Orvak::SkinEngine::CSkinParser parser{&log};
    CElementOpens elements;
    Orvak::SkinEngine::CGUISkinData skinData{nullptr, nullptr, &log};
    std::unique_ptr<Orvak::SkinEngine::CSkinUIElementsHandler> handler;
    Orvak::Layout::CGroupLayoutCell root{300, 100, 0, 0, 0, Orvak::Layout::kColumnLayout};
    Orvak::Graphics::CColorDrawer background{Orvak::Graphics::CRGBColor(), false};
    Orvak::GUI::LightWidgets::CGraphicsLightWidget rootLight{&background, 0};
};

// A flat picture file in the folder: 4 bytes a pixel (alpha as given) or 3 (no alpha); the pixel
// function, when given, answers 0xAARRGGBB per pixel instead.
void WriteFlatPng(const Orvak::SkinEngine::Testing::CTempFolder& folder, const std::string& name, int width,
                  int height, uint32_t argb, int channels = 4,
                  const std::function<uint32_t(int x, int y)>& pixel = nullptr);
} // namespace OrvakTest
