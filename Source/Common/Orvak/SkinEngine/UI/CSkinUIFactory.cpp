/*
 * Loads a skin by running one parser over the file twice and exchanging the element handlers in
 * between. Each pass clears the handlers, names the root element, registers its own set and
 * defines the parser variables before it parses. A successful first pass is remembered in
 * m_preParsed, which Parse clears at its end, so one pre-parse serves one Parse.
 */
#include "Orvak/SkinEngine/UI/CSkinUIFactory.h"

#include "Orvak/Containers/CNamedAttributes.h"
#include "Orvak/Core/TCommand.h"
#include "Orvak/CoreUtilities/CMemMessageLog.h"
#include "Orvak/Graphics/CFont.h"
#include "Orvak/SkinEngine/UI/CGUISkinData.h"
#include "Orvak/SkinEngine/UI/CSkinBudget.h"
#include "Orvak/SkinEngine/UI/ISkinWindow.h"
#include "Orvak/SkinEngine/UI/SkinUIVocabulary.h"

namespace Orvak::SkinEngine
{
namespace Names = SkinUIVocabulary;
using Containers::CNamedAttributes;

// The window is used in the initializer list already, so it must not be null; the log may be, as
// it is checked before use here.
CSkinUIFactory::CSkinUIFactory(CoreUtilities::CMemMessageLog* log, CSkinParser* parser, ISkinWindow* window,
                               GUI::CResourcesManager* resourcesManager)
    : m_log(log), m_parser(parser), m_window(window), m_handler(log, parser, window->GetSkinData(), resourcesManager, nullptr)
{
    Reset();
    RegisterSkinElements();
}

CSkinUIFactory::~CSkinUIFactory()
{
    Reset();
}

void CSkinUIFactory::LogInfo(const char* text)
{
    if (m_log != nullptr)
        m_log->Log(Core::IMessageLog::kInfo, text, 0);
}

bool CSkinUIFactory::PreParse(const char* path)
{
    m_preParsed = true;
    m_parser->ResetElementHandlers();
    m_parser->SetRootElementName(Names::kSkin);
    LogInfo(Names::kPreParsingTheModel);
    m_handler.RegisterPreParseElements();
    m_handler.GetModelFactory().DefineParserVariables();
    m_preParsed = m_parser->Parse(path);
    return m_preParsed;
}

bool CSkinUIFactory::Parse(const char* path)
{
    // The skin's font files are offered together (each text laid out meanwhile sees those before it).
    const Graphics::CFontFileBatch fonts;
    // The flag does not record the path, so a pending pre-parse counts for whatever file is given.
    // If the pre-parse fails, the full pass is skipped and the error below is logged.
    bool parsed = m_preParsed || PreParse(path);
    if (parsed)
    {
        LogInfo(Names::kParsingTheSkin);
        m_parser->ResetElementHandlers();
        m_parser->SetRootElementName(Names::kSkin);
        RegisterSkinElements();
        m_handler.GetModelFactory().DefineParserVariables();
        // Items built meanwhile that pass the skin's bounds fail this load, in its own report.
        CSkinBudget& budget = m_window->GetSkinData().GetBudget();
        // Attached for the full pass only, and detached whether or not it succeeds.
        budget.SetLoadLog(m_log);
        parsed = m_parser->Parse(path);
        budget.SetLoadLog(nullptr);
    }
    m_preParsed = false;
    if (!parsed && m_log != nullptr)
        m_log->Log(Core::IMessageLog::kError, Names::kParsingFailed, 0);
    return parsed;
}

// Leaves m_preParsed alone, so a pending pre-parse survives a reset.
void CSkinUIFactory::Reset()
{
    m_handler.SetState(CSkinUIElementsHandler::CHandlerState());
    m_handler.Reset();
    m_lightMode = false;
}

void CSkinUIFactory::RegisterSkinElements()
{
    m_parser->RegisterElementStartHandler(
        Names::kSkin, new Core::TArgReturnCommand<CSkinUIFactory, bool, const Containers::IConstNamedAttributes&>(
                          this, &CSkinUIFactory::OnSkinOpen));
    m_parser->RegisterElementEndHandler(Names::kSkin,
                                        new Core::TReturnCommand<CSkinUIFactory, bool>(this, &CSkinUIFactory::OnSkinClose));
    m_handler.RegisterElements();
}
} // namespace Orvak::SkinEngine
