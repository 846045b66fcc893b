// libFuzzer target over the skin parser (built with ORVAK_FUZZ=ON and clang).
//
// The input is the main skin file; it may include itself or a small part file. Its "COLLECTION" elements
// record their content and replay it twice at their end, as collection items do. Besides crashes, leaks,
// hangs and sanitizer findings, it checks that nothing of a parse survives into the next one: after every
// input, one parser parses a fixed reference skin and must produce exactly the same events and no error,
// the thread's locale must be the one it had before, and no replay may be left in progress.
//
//   fuzz_skin_parser -dict=Tests/Fuzz/skin.dict -max_len=4096 -max_total_time=300 corpus/ Tests/Fuzz/corpus/skin

#include "Orvak/Containers/IConstNamedAttributes.h"
#include "Orvak/Containers/CNamedAttributes.h"
#include "Orvak/CoreUtilities/CMemMessageLog.h"
#include "Orvak/SkinEngine/Parser/CParsedTemplateNodeInstance.h"
#include "Orvak/SkinEngine/Parser/CSkinParser.h"

#include <xercesc/util/PlatformUtils.hpp>

#include <locale.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace Orvak::SkinEngine;
using Orvak::Containers::IConstNamedAttributes;

namespace
{
void Require(bool condition)
{
    if (!condition)
        std::abort();
}

// Records starts and ends as text; a start fails when the element has fail="1", and asks for the current
// element name so that it is read while nested files come and go.
class CFuzzOwner
{
public:
    class CStart final : public CSkinParser::CStartHandler
    {
    public:
        CStart(CFuzzOwner& owner, const char* element) : m_owner(owner), m_element(element) {}
        bool Execute(const IConstNamedAttributes& attributes) override
        {
            m_owner.events += "<" + m_element;
            for (const char* name : {"a", "b", "c"})
            {
                if (const char* value = attributes.GetValue(name))
                    m_owner.events += std::string(" ") + name + "=" + value;
            }
            m_owner.events += ">";
            Require(m_owner.parser->GetCurrentElementName() != nullptr);
            const char* fail = attributes.GetValue("fail");
            return !fail || std::string(fail) != "1";
        }

    private:
        CFuzzOwner& m_owner;
        std::string m_element;
    };

    class CEnd final : public CSkinParser::CEndHandler
    {
    public:
        CEnd(CFuzzOwner& owner, const char* element) : m_owner(owner), m_element(element) {}
        bool Execute() override
        {
            m_owner.events += "</" + m_element + ">";
            return true;
        }

    private:
        CFuzzOwner& m_owner;
        std::string m_element;
    };

    // Records its content, and replays it at its end once per item.
    class CCollectionStart final : public CSkinParser::CStartHandler
    {
    public:
        explicit CCollectionStart(CFuzzOwner& owner) : m_owner(owner) {}
        bool Execute(const IConstNamedAttributes& attributes) override
        {
            m_owner.recordedAttributes.emplace_back(std::make_unique<Orvak::Containers::CNamedAttributes>(attributes));
            m_owner.parser->BeginContentRecording(m_owner.recordedAttributes.back().get());
            return true;
        }

    private:
        CFuzzOwner& m_owner;
    };

    class CCollectionEnd final : public CSkinParser::CEndHandler
    {
    public:
        explicit CCollectionEnd(CFuzzOwner& owner) : m_owner(owner) {}
        bool Execute() override
        {
            Orvak::Containers::CNamedAttributes* attributes = nullptr;
            const std::unique_ptr<IParsedTemplate> content(m_owner.parser->EndContentRecording(&attributes));
            if (!content)
                return true;
            for (const char* item : {"0", "1"})
            {
                Orvak::Containers::CNamedAttributes parameters;
                parameters.SetValue("item_id", item);
                // Content never holds a marker: its replay is complete at once.
                const std::unique_ptr<IParsedTemplateInstance> instance(content->Instantiate(parameters, *m_owner.parser));
                Require(instance == nullptr);
            }
            return true;
        }

    private:
        CFuzzOwner& m_owner;
    };

    void Register(CSkinParser& target)
    {
        parser = &target;
        target.ResetElementHandlers();
        target.SetRootElementName("SKIN");
        for (const char* element : {"SKIN", "WIDGET", "GROUP"})
        {
            target.RegisterElementStartHandler(element, new CStart(*this, element));
            target.RegisterElementEndHandler(element, new CEnd(*this, element));
        }
        target.RegisterElementStartHandler("COLLECTION", new CCollectionStart(*this));
        target.RegisterElementEndHandler("COLLECTION", new CCollectionEnd(*this));
    }

    CSkinParser* parser = nullptr;
    std::string events;
    std::vector<std::unique_ptr<Orvak::Containers::CNamedAttributes>> recordedAttributes;
};

const char* const kReference = R"(<SKIN>
    <VARIABLE id='v' formula='1+1'/>
    <DEFINE><KNOB base_type='WIDGET' c='knob'/></DEFINE>
    <GROUP><LOCAL_VARIABLE id='l' value='x'/><KNOB a='$v$' b='$l$'/></GROUP>
    <WIDGET a='$w$' b='$l$'/>
    <TEMPLATE id='T' a='t'><GROUP a='$a$'><TEMPLATE_INNER_CONTENT/></GROUP></TEMPLATE>
    <T><REPEAT count='2' index_name='i'><WIDGET a='$i$'/></REPEAT></T>
    <COLLECTION><WIDGET a='$item_id$'/></COLLECTION>
</SKIN>)";
const char* const kReferenceEvents =
    "<SKIN><GROUP><WIDGET a=2 b=x c=knob></WIDGET></GROUP><WIDGET a=$w$ b=$l$></WIDGET>"
    "<GROUP a=t><WIDGET a=0></WIDGET><WIDGET a=1></WIDGET></GROUP><WIDGET a=0></WIDGET><WIDGET a=1></WIDGET></SKIN>";

struct SFixture
{
    SFixture()
    {
        // Keeps the XML library started between inputs: each parse would otherwise start and stop it.
        xercesc::XMLPlatformUtils::Initialize();
        char pattern[] = "/tmp/orvak-fuzz-skin-XXXXXX";
        Require(mkdtemp(pattern) != nullptr);
        folder = pattern;
        input = folder + "/skin.xml";
        reference = folder + "/reference.xml";
        Write(reference, kReference);
        Write(folder + "/part.xml", "<GROUP a='$index$'><WIDGET b='part'/></GROUP>");
        parser = std::make_unique<CSkinParser>(&log);
    }

    ~SFixture()
    {
        parser.reset();
        std::filesystem::remove_all(folder);
    }

    static void Write(const std::string& path, const std::string& text)
    {
        FILE* file = std::fopen(path.c_str(), "wb");
        Require(file != nullptr);
        Require(std::fwrite(text.data(), 1, text.size(), file) == text.size());
        Require(std::fclose(file) == 0);
    }

    std::string folder;
    std::string input;
    std::string reference;
    Orvak::CoreUtilities::CMemMessageLog log;
    std::unique_ptr<CSkinParser> parser;
    CFuzzOwner owner;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static SFixture fixture;
    const locale_t before = uselocale(static_cast<locale_t>(nullptr));

    SFixture::Write(fixture.input, std::string(reinterpret_cast<const char*>(data), size));
    fixture.owner.Register(*fixture.parser);
    fixture.parser->DefineVariable("index", "3");
    fixture.parser->Parse(fixture.input.c_str());
    Require(uselocale(static_cast<locale_t>(nullptr)) == before);
    Require(CTemplateReplay::GetNesting() == 0);
    // A recording the input left open ends with it.
    delete fixture.parser->EndContentRecording(nullptr);
    fixture.owner.recordedAttributes.clear();

    // Whatever the input did, the next parse starts clean.
    fixture.log.Clear();
    fixture.owner.events.clear();
    fixture.owner.Register(*fixture.parser);
    Require(fixture.parser->Parse(fixture.reference.c_str()));
    Require(fixture.owner.events == kReferenceEvents);
    Require(fixture.log.GetMessagesCount(0) == 0 && fixture.log.GetMessagesCount(1) == 0);
    fixture.log.Clear();
    fixture.owner.events.clear();
    return 0;
}
