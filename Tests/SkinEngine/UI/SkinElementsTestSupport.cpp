/*
 * Runs skin parses for tests. A test's opener functions are wrapped as start handlers and
 * registered at each parse, and what the skin builds lands under roots that the fixture owns.
 * SetUp makes the handler and its base state, Parse writes and reads a skin, and the finders,
 * RootChildren and Warnings read the outcome back. Restart empties the same objects for another
 * parse.
 */
#include "SkinEngine/UI/SkinElementsTestSupport.h"

#include "Support/PngFile.h"

#include "Orvak/GUI/CResourcesManager.h"
#include "Orvak/SkinEngine/Model/FindDictionaryObject.h"

namespace OrvakTest
{
using Orvak::Containers::IConstNamedAttributes;
using Orvak::SkinEngine::CSkinUIElementsHandler;

namespace
{
// Keeps its own copy of the operation but only a reference to the handler, so it must not run
// after that handler is gone.
class COpen : public Orvak::SkinEngine::CSkinParser::CStartHandler
{
public:
    COpen(CSkinUIElementsHandler& handler, CElementOpens::Open open) : m_handler(handler), m_open(std::move(open)) {}
    bool Execute(const IConstNamedAttributes& attributes) override { return m_open(m_handler, attributes); }

private:
    CSkinUIElementsHandler& m_handler;
    CElementOpens::Open m_open;
};
} // namespace

void CRecordingWidget::SetDeferredRedraw(bool deferred)
{
    deferredRedraw = deferred;
    CCustomWidget::SetDeferredRedraw(deferred);
}

void CElementOpens::RegisterElements(CSkinUIElementsHandler& handler)
{
    for (const auto& [element, open] : opens)
        handler.RegisterElementOpen(element.c_str(), new COpen(handler, open));
}

std::string NameOf(const IConstNamedAttributes& attributes)
{
    const char* name = attributes.GetValue("name");
    // A std::string must not be built from null, so a null value becomes the empty text.
    return name != nullptr ? name : "";
}

void SkinElementsTest::SetUp()
{
    CNativeTest::SetUp();
    skinData.SetElementsExtension(&elements);
    handler = std::make_unique<CSkinUIElementsHandler>(&log, &parser, skinData,
                                                       &Orvak::GUI::CResourcesManager::GetInstance(), nullptr);
    parser.SetRootElementName("SKIN");
    UseRoot(true);
}

void SkinElementsTest::TearDown()
{
    // The handler was given the log, the parser, the skin data and both roots, so it goes first,
    // while they are all alive.
    handler.reset();
    skinData.Unload();
    rootLight.RemoveAllChildren();
    CNativeTest::TearDown();
}

void SkinElementsTest::UseRoot(bool lightMode)
{
    // The state is filled afresh and set whole, so both parents are given again even when only the
    // mode changes.
    CSkinUIElementsHandler::CHandlerState state;
    state.defaultParentCell = &root;
    state.defaultLightParent = &rootLight;
    state.lightMode = lightMode;
    handler->SetState(state);
}

bool SkinElementsTest::Parse(const std::string& content, const std::vector<std::string>& asked,
                             const std::string& skinFile)
{
    // The elements registered after the handler was made.
    elements.RegisterElements(*handler);
    // The opens map is registered in Parse because a derived SetUp may fill it after the base
    // SetUp made the handler. The asked names must be in place before the parser runs.
    for (const std::string& name : asked)
        handler->GetModelFactory().GetExposure().AddName(name.c_str());
    const std::string path = folder.Write(skinFile, "<SKIN>" + content + "</SKIN>");
    const bool parsed = parser.Parse(path.c_str());
    root.SetLayoutActive(true);
    return parsed;
}

void SkinElementsTest::Restart(bool lightMode)
{
    // Old children would shift the indexes of the next parse's widgets, and a remembered file
    // check could hide a file written since. The opens map is kept.
    handler->Reset();
    skinData.Unload();
    rootLight.RemoveAllChildren();
    parser.ClearFileExistsCache();
    log.Clear();
    UseRoot(lightMode);
}

Orvak::SkinEngine::CParamObject* SkinElementsTest::Find(const char* name)
{
    return Orvak::SkinEngine::FindDictionaryObject<Orvak::SkinEngine::CParamObject>(skinData.GetModel().GetObjects(),
                                                                                    name, false);
}

Orvak::SkinEngine::CConstParamObject* SkinElementsTest::FindConst(const char* name)
{
    return Orvak::SkinEngine::FindDictionaryObject<Orvak::SkinEngine::CConstParamObject>(
        skinData.GetModel().GetObjects(), name, false);
}

std::vector<std::string> SkinElementsTest::Warnings() const
{
    std::vector<std::string> texts;
    const auto& entries = log.GetEntries();
    for (int i = 0; i < entries.GetCount(); ++i)
        if (entries[i].kind == Orvak::Core::IMessageLog::kWarning)
            texts.emplace_back(entries[i].text.GetString());
    return texts;
}

std::vector<Orvak::GUI::ILightWidget*> SkinElementsTest::RootChildren()
{
    std::vector<Orvak::GUI::ILightWidget*> children;
    const std::unique_ptr<Orvak::Containers::I2WaysIterator<Orvak::GUI::ILightWidget>> it(
        rootLight.GetChildrenIterator());
    // The pointers are borrowed from the root, so do not keep them past Restart or TearDown.
    for (it->MoveToFirst(); !it->IsAtEnd(); it->MoveToNext())
        children.push_back(&it->GetItem());
    return children;
}

void WriteFlatPng(const Orvak::SkinEngine::Testing::CTempFolder& folder, const std::string& name, int width,
                  int height, uint32_t argb, int channels, const std::function<uint32_t(int x, int y)>& pixel)
{
    std::vector<uint8_t> bytes;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const uint32_t color = pixel ? pixel(x, y) : argb;
            // Bytes go out as red, green, blue and then alpha: 0xFFFF0000 gives FF 00 00 FF with
            // four channels and FF 00 00 with three.
            bytes.push_back(static_cast<uint8_t>(color >> 16));
            bytes.push_back(static_cast<uint8_t>(color >> 8));
            bytes.push_back(static_cast<uint8_t>(color));
            if (channels == 4)
                bytes.push_back(static_cast<uint8_t>(color >> 24));
        }
    folder.Write(name, "");
    WritePng(folder.PathOf(name), width, height, bytes, channels);
}
} // namespace OrvakTest
