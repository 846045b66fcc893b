// Times the readers of untrusted documents on inputs shaped to find a cost that grows faster than their
// size: one case per run, so that the peak memory printed is the case's own. Run by
// scripts/reliability.sh, which prints every case; the figures are for reading, not for a test to hold.
//
//   bench_reliability xml-attributes|xml-children|presets|model-*|skin-* [count]
//
// The model cases read one MODEL text two ways: "model-" as the bundle reads its model.model (a
// pre-parse, then a full pass that creates everything up to the first error), "skin-" as the MODEL
// section of a skin that a skin window loads, headless. Their shapes: "params", that many PARAM
// elements; "items", one collection of that many items of a PARAM each; "nested", that many rows of
// that many cells of a PARAM each. A whole run's cost of the nested model: Bench/Host/model-cost.sh.

#include "Orvak/Audio/Plugin/CAudioPluginXMLPresets.h"
#include "Orvak/Audio/Plugin/IPresetBankOwner.h"
#include "Orvak/Core/IMessageLog.h"
#include "Orvak/CoreUtilities/CMemMessageLog.h"
#include "Orvak/Math/MathLoadTimeRows.h"
#include "Orvak/Runtime/ModuleStartup.h"
#include "Orvak/Serialization/CXmlDataObject.h"
#include "Orvak/Serialization/CXmlListDocument.h"
#include "Orvak/Serialization/FoundationLoadTimeRows.h"
#include "Orvak/Serialization/IDeSerialize.h"
#include "Orvak/GUI/Mac/CWidget.h"
#include "Orvak/GUI/Mac/NativeClassBuilder.h"
#include "Orvak/SkinEngine/Model/CDynamicObjectsDictionary.h"
#include "Orvak/SkinEngine/Model/CSkinModel.h"
#include "Orvak/SkinEngine/Model/CSkinModelFactory.h"
#include "Orvak/SkinEngine/Parser/CSkinParser.h"
#include "Orvak/SkinEngine/Parser/ReportParsingLog.h"
#include "Orvak/SkinEngine/UI/CGUISkinWindow.h"
#include "Platform/AppKit/Application.h"
#include "Platform/Foundation/Types.h"
#include "Platform/Runtime/MessageSend.h"

#include <xercesc/util/PlatformUtils.hpp>

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace
{
using Orvak::Serialization::CXmlBaseDataObject;
using Orvak::Serialization::CXmlDataObject;

struct SFigures
{
    double seconds = 0.0;
    double cpuSeconds = 0.0;
    size_t bytes = 0;
    std::string outcome;
};

void Print(const char* name, long count, const SFigures& figures)
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%-16s %8ld items %9.2f KB  %9.4f s (cpu %9.4f s)  peak %7.1f MB  %s\n", name, count,
                figures.bytes / 1024.0, figures.seconds, figures.cpuSeconds, usage.ru_maxrss / 1024.0,
                figures.outcome.c_str());
}

double CpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Wall time and the process's processor time: on a shared machine the second is the one to compare.
void Time(SFigures& figures, const std::function<void()>& work)
{
    const double cpuStart = CpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    work();
    figures.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    figures.cpuSeconds = CpuSeconds() - cpuStart;
}

// One element with `count` attributes, the shape that made the XML reader quadratic.
SFigures XmlAttributes(long count)
{
    std::string text = "<Preset>";
    text.reserve(static_cast<size_t>(count) * 12 + 32);
    text.pop_back();
    for (long i = 0; i < count; ++i)
        text += " a" + std::to_string(i) + "=\"1\"";
    text += "/>";
    CXmlDataObject document("Preset", CXmlBaseDataObject::kNamedElements);
    SFigures figures;
    bool loaded = false;
    Time(figures, [&] { loaded = document.LoadFromText(text.c_str(), static_cast<int>(text.size())); });
    figures.bytes = text.size();
    figures.outcome = loaded ? "read" : "refused";
    return figures;
}

// One element with `count` children, each then looked up by name as a list reader does.
SFigures XmlChildren(long count)
{
    std::string text = "<Preset><itemCount>" + std::to_string(count) + "</itemCount>";
    for (long i = 0; i < count; ++i)
        text += "<item" + std::to_string(i) + ">1</item" + std::to_string(i) + ">";
    text += "</Preset>";
    CXmlDataObject document("Preset", CXmlBaseDataObject::kNamedElements);
    SFigures figures;
    long found = 0;
    Time(figures, [&] {
        if (!document.LoadFromText(text.c_str(), static_cast<int>(text.size())))
            return;
        for (long i = 0; i < count; ++i)
        {
            int value = 0;
            found += document.ReadInt(("item" + std::to_string(i)).c_str(), value) ? 1 : 0;
        }
    });
    figures.bytes = text.size();
    figures.outcome = std::to_string(found) + " read";
    return figures;
}

class CBankOwner final : public Orvak::Audio::Plugin::IPresetBankOwner, public Orvak::Serialization::IDeSerialize
{
public:
    Orvak::Serialization::CXmlListDocument document;

    const Orvak::Serialization::IReadDataStream& GetPresetDocument() const override { return document; }
    Orvak::Serialization::IDeSerialize& GetPluginStateReader() override { return *this; }
    bool DeSerialize(const Orvak::Serialization::IReadDataStream& /*stream*/) override { return true; }
};

std::string TemporaryFile(const char* name)
{
    return (std::filesystem::temp_directory_path() /
            ("orvak-reliability-" + std::to_string(getpid()) + "-" + name))
        .string();
}

// A factory bank of `count` presets, loaded from its file as an instance loads it, every name read.
SFigures Presets(long count)
{
    const std::string path = TemporaryFile("factory.presets");
    {
        std::ofstream file(path);
        file << "<Presets>\n<PresetCount>" << count << "</PresetCount>\n";
        for (long i = 0; i < count; ++i)
            file << "<Preset" << i << "><progName>Preset " << i << "</progName><Attack>10</Attack></Preset" << i
                 << ">\n";
        file << "</Presets>\n";
    }
    SFigures figures;
    figures.bytes = std::filesystem::file_size(path);
    CBankOwner owner;
    int presets = 0;
    long named = 0;
    Time(figures, [&] {
        if (!owner.document.LoadFromFile(path.c_str()))
            return;
        Orvak::Audio::Plugin::CAudioPluginXMLPresets bank(owner);
        presets = bank.GetCount();
        for (int i = 0; i < presets; ++i)
            named += bank.GetItem(i).GetName()[0] != '\0' ? 1 : 0;
    });
    std::filesystem::remove(path);
    figures.outcome = std::to_string(presets) + " presets, " + std::to_string(named) + " named";
    return figures;
}

// The number of entries of a dictionary, and the errors and warnings of a log, as a case's outcome.
std::string Outcome(const Orvak::SkinEngine::ISkinDynamicObjectsDictionary& objects,
                    const Orvak::CoreUtilities::CMemMessageLog& log)
{
    const auto* dictionary = dynamic_cast<const Orvak::SkinEngine::CDynamicObjectsDictionary*>(&objects);
    return std::to_string(dictionary != nullptr ? dictionary->GetCount() : -1) + " entries, " +
           std::to_string(log.GetMessagesCount(Orvak::Core::IMessageLog::kError)) + " errors, " +
           std::to_string(log.GetMessagesCount(Orvak::Core::IMessageLog::kWarning)) + " warnings";
}

std::string WriteTemporary(const char* name, const std::string& text)
{
    const std::string path = TemporaryFile(name);
    std::ofstream file(path);
    file << text;
    return path;
}

// As the bundle reads its model.model: a pre-parse, then a full pass that creates everything until the
// first error, which makes the whole model void; the model is destroyed within the time measured.
SFigures ReadModelFile(const std::string& model)
{
    const std::string path = WriteTemporary("model.model", model);
    SFigures figures;
    figures.bytes = model.size();
    Orvak::CoreUtilities::CMemMessageLog log;
    Time(figures, [&] {
        Orvak::SkinEngine::CSkinModel skinModel(nullptr, nullptr, &log);
        Orvak::SkinEngine::CSkinParser parser(&log);
        Orvak::SkinEngine::CSkinModelFactory factory(&log, &parser, &skinModel, nullptr, nullptr);
        factory.StopAtFirstError();
        if (factory.PreParse(path.c_str()))
            factory.Parse(path.c_str(), true);
        figures.outcome = Outcome(skinModel.GetObjects(), log);
    });
    std::filesystem::remove(path);
    return figures;
}

// Counts the parse reports of the skin window (its log is emptied once they are shown) and keeps them
// from the standard error.
class CCountingPresenter : public Orvak::SkinEngine::IParsingReportPresenter
{
public:
    void ShowErrorMessageBox(Orvak::GUI::IWidget*, const char*, const char*) override { ++errors; }
    void ShowWarningMessageBox(Orvak::GUI::IWidget*, const char*, const char*) override { ++warnings; }
    void ShowInfoMessageBox(Orvak::GUI::IWidget*, const char*, const char*) override {}

    int errors = 0;
    int warnings = 0;
};

// As the MODEL section of a skin that a skin window loads, headless: its pre-parse, then the load; the
// skin is unloaded within the time measured.
SFigures ReadSkin(const std::string& model)
{
    const std::string skin = "<SKIN>" + model + "</SKIN>";
    const std::string path = WriteTemporary("skin.xml", skin);
    SFigures figures;
    figures.bytes = skin.size();
    namespace Runtime = Platform::Runtime;
    using Orvak::GUI::NativeObject;
    using Orvak::GUI::NativeSelector;
    Platform::AppKit::ApplicationLoad();
    CCountingPresenter presenter;
    Orvak::SkinEngine::SetParsingReportPresenter(&presenter);
    NativeObject* window = Runtime::Send<NativeObject*>(
        Runtime::CreateInstance(Runtime::LookupClass("NSWindow")),
        NativeSelector::Register("initWithContentRect:styleMask:backing:defer:"), NSMakeRect(0, 0, 300, 200), 0u, 2u,
        static_cast<BOOL>(NO));
    Orvak::GUI::CIsolationWidget parent;
    parent.SetSize({300, 200});
    Orvak::GUI::CIsolationWidget::CreateInNativeView(
        parent, Runtime::Send<NativeObject*>(window, NativeSelector::Register("contentView")));
    Time(figures, [&] {
        Orvak::SkinEngine::CGUISkinWindow skinWindow;
        const bool loaded = skinWindow.PreParse(path.c_str()) != nullptr && skinWindow.Load(parent, path.c_str(), true);
        const auto* objects = dynamic_cast<const Orvak::SkinEngine::CDynamicObjectsDictionary*>(
            &skinWindow.GetSkinData().GetModel().GetObjects());
        figures.outcome = loaded ? std::to_string(objects != nullptr ? objects->GetCount() : -1) + " entries" : "refused";
        skinWindow.DestroySystemObject();
    });
    figures.outcome += ", " + std::to_string(presenter.errors) + " error and " + std::to_string(presenter.warnings) +
                       " warning reports";
    Orvak::SkinEngine::SetParsingReportPresenter(nullptr);
    Runtime::Release(window);
    std::filesystem::remove(path);
    return figures;
}

std::string ParamsModel(long count)
{
    std::string text = "<MODEL>";
    for (long i = 0; i < count; ++i)
        text += "<PARAM id=\"p" + std::to_string(i) + "\" max=\"10\"/>";
    return text + "</MODEL>";
}

// One collection of `count` items, each a parameter.
std::string ItemsModel(long count)
{
    return "<MODEL><COLLECTION id=\"knobs\" count=\"" + std::to_string(count) +
           "\" max_count=\"100000\"><PARAM id=\"$item_id$.gain\" max=\"10\"/></COLLECTION></MODEL>";
}

// `count` rows of `count` cells each. The row's identifier reaches the cells' content when the row is
// read, so the cells of a row name their parameter alike: the first one wins.
std::string NestedModel(long count)
{
    const std::string n = std::to_string(count);
    return "<MODEL><COLLECTION id=\"rows\" count=\"" + n +
           "\" max_count=\"100000\"><COLLECTION id=\"$item_id$.cells\" count=\"" + n +
           "\" max_count=\"100000\"><PARAM id=\"$item_id$.gain\" max=\"10\"/></COLLECTION></COLLECTION></MODEL>";
}

SFigures ModelParams(long count) { return ReadModelFile(ParamsModel(count)); }
SFigures ModelItems(long count) { return ReadModelFile(ItemsModel(count)); }
SFigures ModelNested(long count) { return ReadModelFile(NestedModel(count)); }
SFigures SkinParams(long count) { return ReadSkin(ParamsModel(count)); }
SFigures SkinItems(long count) { return ReadSkin(ItemsModel(count)); }
SFigures SkinNested(long count) { return ReadSkin(NestedModel(count)); }
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: %s xml-attributes|xml-children|presets|model-*|skin-* [count]\n", argv[0]);
        return 2;
    }
    const std::string which = argv[1];
    const long count = argc > 2 ? std::strtol(argv[2], nullptr, 10) : 0;
    Orvak::Runtime::CModuleStartup startup(
        {Orvak::Serialization::GetFoundationLoadTimeRows(), Orvak::Math::GetMathLoadTimeRows()});
    xercesc::XMLPlatformUtils::Initialize();
    struct SCase
    {
        const char* name;
        long defaultCount;
        SFigures (*run)(long);
    };
    const SCase cases[] = {{"xml-attributes", 100000, XmlAttributes},
                           {"xml-children", 100000, XmlChildren},
                           {"presets", 100000, Presets},
                           {"model-params", 50000, ModelParams},
                           {"model-items", 16384, ModelItems},
                           {"model-nested", 128, ModelNested},
                           {"skin-params", 50000, SkinParams},
                           {"skin-items", 16384, SkinItems},
                           {"skin-nested", 128, SkinNested}};
    for (const SCase& c : cases)
    {
        if (which == c.name)
        {
            const long n = count > 0 ? count : c.defaultCount;
            const bool nested = std::strstr(c.name, "-nested") != nullptr;
            Print(c.name, nested ? n * n : n, c.run(n));
            xercesc::XMLPlatformUtils::Terminate();
            return 0;
        }
    }
    std::fprintf(stderr, "unknown case %s\n", which.c_str());
    return 2;
}
