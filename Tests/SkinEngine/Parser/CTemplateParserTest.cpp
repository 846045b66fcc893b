/*
 * Exercises the recording and replaying of templates, mostly without a skin document. Begin opens
 * a definition, OnElementStart and OnElementEnd add its body, and End leaves the template in the
 * map under its id. Instantiate then replays the body into a handler: it returns an instance to
 * resume if it stopped at the marker, or null if it ran through. Other tests save and read back
 * templates, and the last one records the content of an element through the whole parser.
 */
#include "Orvak/Containers/CNamedAttributes.h"
#include "Orvak/Core/TCommand.h"
#include "Orvak/CoreUtilities/CMemMessageLog.h"
#include "Orvak/Serialization/CMemDataObject.h"
#include "Orvak/SkinEngine/Parser/CTemplateNode.h"
#include "Orvak/SkinEngine/Parser/CTemplateParser.h"
#include "Orvak/SkinEngine/Parser/IParserElementHandler.h"

#include "SkinEngine/Parser/SkinParserTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace Orvak::SkinEngine;
using namespace Orvak::SkinEngine::Testing;
using Orvak::Containers::CNamedAttributes;
using Orvak::Containers::IConstNamedAttributes;

namespace
{
// Records replayed events as "<NAME a=1>" and "</NAME>", attributes sorted by name.
class CRecordingHandler final : public IParserElementHandler
{
public:
    bool OnElementStart(const char* name, Orvak::Containers::INamedAttributes& attributes) override
    {
        const IConstNamedAttributes& readable = attributes;
        std::unique_ptr<Orvak::Containers::IConstValueIterator<const char*>> names(readable.CreateNamesIterator());
        std::unique_ptr<Orvak::Containers::IConstValueIterator<const char*>> values(
            readable.CreateValuesIterator());
        // Sorting by name makes the expected texts independent of the order in which the
        // attributes are iterated.
        std::map<std::string, std::string> sorted;
        // Names and values come from two separate iterators that must be moved together to stay on
        // the same attribute; the end of the names therefore ends both.
        for (names->MoveToFirst(), values->MoveToFirst(); !names->IsAtEnd(); names->MoveToNext(), values->MoveToNext())
            sorted[names->GetValue()] = values->GetValue();
        events += std::string("<") + name;
        for (const auto& [attribute, value] : sorted)
            events += " " + attribute + "=" + value;
        events += ">";
        return true;
    }

    bool OnElementEnd(const char* name) override
    {
        events += std::string("</") + name + ">";
        return true;
    }

    std::string events;
};

CNamedAttributes Attributes(std::initializer_list<std::pair<const char*, const char*>> values)
{
    CNamedAttributes attributes;
    for (const auto& [name, value] : values)
        attributes.SetValue(name, value);
    return attributes;
}

void Record(CTemplateParser& recorder, const char* name, const CNamedAttributes& attributes = CNamedAttributes())
{
    recorder.OnElementStart(name, attributes);
}

// TEMPLATE id=T a=default: <GROUP x=$a$><TEMPLATE_INNER_CONTENT/></GROUP><WIDGET/>
void RecordTemplate(CTemplateParser& recorder)
{
    // A failing assertion returns from this helper alone, which has to be void for that; the
    // calling test would go on and notice at its own check of the map.
    ASSERT_TRUE(recorder.Begin(Attributes({{"id", "T"}, {"a", "default"}})));
    Record(recorder, "GROUP", Attributes({{"x", "$a$"}}));
    Record(recorder, "TEMPLATE_INNER_CONTENT");
    recorder.OnElementEnd("TEMPLATE_INNER_CONTENT");
    recorder.OnElementEnd("GROUP");
    Record(recorder, "WIDGET");
    recorder.OnElementEnd("WIDGET");
    recorder.End();
}

TEST(CTemplateParser, ReplaysUpToTheMarkerAndResumes)
{
    CTemplateParser recorder("TEMPLATE", "TEMPLATE_INNER_CONTENT", nullptr);
    RecordTemplate(recorder);
    IParsedTemplate* recorded = recorder.GetTemplatesMap().Find("T");
    ASSERT_NE(recorded, nullptr);
    CRecordingHandler handler;
    // The replay stops at the marker with GROUP still open. The returned instance stands for the
    // rest of the body and belongs to the caller.
    const std::unique_ptr<IParsedTemplateInstance> instance(recorded->Instantiate(CNamedAttributes(), handler));
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(handler.events, "<GROUP x=default>");
    // Waiting at the marker does not count as instantiating: the depth is back at 0 before Resume
    // is called.
    EXPECT_EQ(recorded->GetInstantiationDepth(), 0);
    EXPECT_TRUE(instance->Resume());
    EXPECT_EQ(handler.events, "<GROUP x=default></GROUP><WIDGET></WIDGET>");
}

TEST(CTemplateParser, SavesAndRestoresTemplates)
{
    CTemplateParser saved("TEMPLATE", "TEMPLATE_INNER_CONTENT", nullptr);
    RecordTemplate(saved);
    // A template without any body has to survive saving as well.
    ASSERT_TRUE(saved.Begin(Attributes({{"id", "EMPTY"}})));
    saved.End();
    Orvak::Serialization::CMemDataObject stream;
    ASSERT_TRUE(saved.GetTemplatesMap().Serialize(stream));

    CTemplateParser restored("TEMPLATE", "TEMPLATE_INNER_CONTENT", nullptr);
    ASSERT_TRUE(restored.GetTemplatesMap().DeSerialize(stream));
    ASSERT_NE(restored.GetTemplatesMap().Find("EMPTY"), nullptr);
    // Take hands the template over to the caller and removes it from the map, so the Find below no
    // longer sees it.
    const std::unique_ptr<IParsedTemplate> restoredTemplate(restored.GetTemplatesMap().Take("T"));
    ASSERT_NE(restoredTemplate, nullptr);
    EXPECT_EQ(restored.GetTemplatesMap().Find("T"), nullptr);
    // The marker comes back as an ordinary element: the replay runs through.
    CRecordingHandler handler;
    EXPECT_EQ(restoredTemplate->Instantiate(Attributes({{"a", "given"}}), handler), nullptr);
    EXPECT_EQ(handler.events,
              "<GROUP x=given><TEMPLATE_INNER_CONTENT></TEMPLATE_INNER_CONTENT></GROUP><WIDGET></WIDGET>");
}

TEST(CTemplateParser, RecordsNoDeeperThanTheBound)
{
    Orvak::CoreUtilities::CMemMessageLog log;
    CTemplateParser recorder("TEMPLATE", "TEMPLATE_INNER_CONTENT", &log);
    ASSERT_TRUE(recorder.Begin(Attributes({{"id", "T"}})));
    const int levels = CTemplateNode::kMaxDepth + 10;
    for (int level = 0; level < levels; ++level)
        Record(recorder, "GROUP");
    Record(recorder, "WIDGET");
    recorder.OnElementEnd("WIDGET");
    // Ten groups and the widget lie beyond the bound, but their ends arrive all the same. The
    // recorder must match these to the elements it left out; otherwise they would close recorded
    // groups too early. The eleven omissions share one message.
    for (int level = 0; level < levels; ++level)
        recorder.OnElementEnd("GROUP");
    recorder.End();
    EXPECT_EQ(LogText(log), "E: 'T': elements nested more than " + std::to_string(CTemplateNode::kMaxDepth) +
                                " levels deep are left out.\n");

    IParsedTemplate* recorded = recorder.GetTemplatesMap().Find("T");
    ASSERT_NE(recorded, nullptr);
    CRecordingHandler handler;
    EXPECT_EQ(recorded->Instantiate(CNamedAttributes(), handler), nullptr);
    std::string expected;
    for (int level = 0; level < CTemplateNode::kMaxDepth; ++level)
        expected += "<GROUP>";
    for (int level = 0; level < CTemplateNode::kMaxDepth; ++level)
        expected += "</GROUP>";
    EXPECT_EQ(handler.events, expected);
}

TEST(CTemplateParser, ReadingRefusesDamagedAndOverlyDeepTrees)
{
    // A saved tree one level deeper than any recording makes.
    CTemplateRootNode deep("T", CNamedAttributes());
    CTemplateNode* parent = &deep;
    // Starting from the root, AppendChild returns the child it has just taken over, so the loop
    // goes one level down each time. Running up to and including kMaxDepth, it makes one level too
    // many. Writing such a tree succeeds; reading it is what fails.
    for (int level = 0; level <= CTemplateNode::kMaxDepth; ++level)
        parent = &parent->AppendChild(std::make_unique<CTemplateNode>("GROUP", CNamedAttributes()));
    Orvak::Serialization::CMemDataObject deepStream;
    ASSERT_TRUE(deep.Serialize(deepStream));
    CTemplateRootNode readDeep;
    EXPECT_FALSE(readDeep.DeSerialize(deepStream));

    // A count far beyond the children present ends at the first missing one.
    Orvak::Serialization::CMemDataObject damaged;
    damaged.WriteString("name", "T");
    damaged.WriteObject("attributes", Orvak::Serialization::CMemDataObject());
    damaged.WriteInt("childrenCount", 2147483647);
    CTemplateRootNode readDamaged;
    EXPECT_FALSE(readDamaged.DeSerialize(damaged));
    // The name was read before the children failed and stays in the node, so a false result does
    // not mean an untouched object.
    EXPECT_STREQ(readDamaged.GetName(), "T");
    EXPECT_EQ(readDamaged.GetChildCount(), 0);

    Orvak::Serialization::CMemDataObject map;
    map.WriteInt("itemsCount", 2147483647);
    CTemplateParser::CTemplatesMap templates;
    EXPECT_FALSE(templates.DeSerialize(map));
}

TEST(CTemplateParser, DefinitionsAndTheirNestedDefiningElements)
{
    Orvak::CoreUtilities::CMemMessageLog log;
    CTemplateParser recorder("TEMPLATE", "TEMPLATE_INNER_CONTENT", &log);
    // Refused for want of an id. This opens no definition, so the next Begin can succeed.
    EXPECT_FALSE(recorder.Begin(CNamedAttributes()));
    ASSERT_TRUE(recorder.Begin(Attributes({{"id", "T"}})));
    // With nothing open in the body, the next end is that of the definition.
    EXPECT_TRUE(recorder.EndsDefinition("TEMPLATE"));
    Record(recorder, "WIDGET");
    // EndsDefinition is asked before an end is passed on: it tells the end of the definition
    // itself from the end of an element recorded in the body, even if both are named TEMPLATE.
    EXPECT_FALSE(recorder.EndsDefinition("WIDGET"));
    // The result of OnElementEnd is true for the end of a nested defining element, as with
    // TEMPLATE below, and false for ordinary ones.
    EXPECT_FALSE(recorder.OnElementEnd("WIDGET"));
    Record(recorder, "TEMPLATE", Attributes({{"id", "NESTED"}}));
    // Its marker belongs to the nested template.
    Record(recorder, "TEMPLATE_INNER_CONTENT");
    EXPECT_FALSE(recorder.EndsDefinition("TEMPLATE_INNER_CONTENT"));
    recorder.OnElementEnd("TEMPLATE_INNER_CONTENT");
    EXPECT_FALSE(recorder.EndsDefinition("TEMPLATE"));
    EXPECT_TRUE(recorder.OnElementEnd("TEMPLATE"));
    EXPECT_TRUE(recorder.EndsDefinition("TEMPLATE"));
    recorder.End();
    EXPECT_FALSE(recorder.Begin(Attributes({{"id", "T"}})));
    EXPECT_EQ(LogText(log), "E: id attribute missing in template definition.\nE: 'T': template already defined.\n");

    CRecordingHandler handler;
    // The outer template has no marker of its own, so the replay runs through and returns null.
    // The nested definition comes out as plain events, since defining it is up to the handler that
    // receives them.
    EXPECT_EQ(recorder.GetTemplatesMap().Find("T")->Instantiate(CNamedAttributes(), handler), nullptr);
    EXPECT_EQ(handler.events, "<WIDGET></WIDGET><TEMPLATE id=NESTED><TEMPLATE_INNER_CONTENT>"
                              "</TEMPLATE_INNER_CONTENT></TEMPLATE>");
}

// With empty names given for the defining element and the marker, an element whose name is empty
// must not be taken for either. It is recorded like any other, its end returns false, and the
// replay does not stop at it.
TEST(CTemplateParser, EmptyNamesMatchNoElement)
{
    CTemplateParser recorder("", "", nullptr);
    ASSERT_TRUE(recorder.Begin(Attributes({{"id", "C"}})));
    Record(recorder, "");
    EXPECT_FALSE(recorder.OnElementEnd(""));
    Record(recorder, "WIDGET");
    recorder.OnElementEnd("WIDGET");
    recorder.End();
    CRecordingHandler handler;
    const std::unique_ptr<IParsedTemplate> content(recorder.GetTemplatesMap().Take("C"));
    EXPECT_EQ(content->Instantiate(CNamedAttributes(), handler), nullptr);
    EXPECT_EQ(handler.events, "<></><WIDGET></WIDGET>");
}

// An owner whose "COLLECTION" element records its content, as collections do.
class CCollectionOwner
{
public:
    explicit CCollectionOwner(CSkinParser& parser) : m_parser(parser)
    {
        using CStart = Orvak::Core::TArgReturnCommand<CCollectionOwner, bool, const IConstNamedAttributes&>;
        using CEnd = Orvak::Core::TReturnCommand<CCollectionOwner, bool>;
        // The commands call back into this object, so it has to live as long as the parser may
        // dispatch a COLLECTION.
        parser.RegisterElementStartHandler("COLLECTION", new CStart(this, &CCollectionOwner::OnStart));
        parser.RegisterElementEndHandler("COLLECTION", new CEnd(this, &CCollectionOwner::OnEnd));
    }

    bool OnStart(const IConstNamedAttributes& attributes)
    {
        // The recording is given a bare pointer, so the attributes are copied into a member that
        // stays alive until OnEnd.
        m_attributes = std::make_unique<CNamedAttributes>(attributes);
        m_parser.BeginContentRecording(m_attributes.get());
        return true;
    }

    bool OnEnd()
    {
        CNamedAttributes* handedBack = nullptr;
        // The returned content passes into the ownership of the vector. The pointer given to
        // BeginContentRecording comes back through the argument and is compared by address.
        contents.emplace_back(m_parser.EndContentRecording(&handedBack));
        attributesHandedBack = handedBack == m_attributes.get();
        return true;
    }

    // Never replaced: a content may be replaying while another one ends.
    std::vector<std::unique_ptr<IParsedTemplate>> contents;
    bool attributesHandedBack = false;

private:
    CSkinParser& m_parser;
    std::unique_ptr<CNamedAttributes> m_attributes;
};

using CContentRecordingTest = SkinParserTest;

// What gets recorded is the content after the parser has worked on it: KNOB has become a WIDGET
// with k=1, T has been replaced by its GROUP with a=x, and $v$ by var. $item$ matches no variable
// and stays, to be filled in as a parameter of the replay. Nothing inside the collection reaches
// the handlers during the parse.
TEST_F(CContentRecordingTest, ContentIsRecordedAfterDefinitionsTemplatesAndVariables)
{
    CCollectionOwner collection(m_parser);
    ASSERT_TRUE(ParseDocument(R"(<SKIN>
        <DEFINE><KNOB base_type='WIDGET' k='1'/></DEFINE>
        <TEMPLATE id='T'><GROUP a='$p$'/></TEMPLATE>
        <VARIABLE id='v' value='var'/>
        <COLLECTION><KNOB a='$v$'/><T p='x'/><GROUP><WIDGET a='$item$'/><COLLECTION/></GROUP></COLLECTION>
        <WIDGET a='after'/>
    </SKIN>)"));
    EXPECT_EQ(Events(), "<SKIN><WIDGET a=after></WIDGET></SKIN>");
    EXPECT_EQ(Log(), "");
    ASSERT_EQ(collection.contents.size(), 1u);
    ASSERT_NE(collection.contents[0], nullptr);
    EXPECT_TRUE(collection.attributesHandedBack);

    // Items replay the content into a parser of their own; here, the same one after its parse.
    m_owner.Clear();
    // The content brings no SKIN element along, so the root name is cleared before its elements
    // are sent to the parser.
    m_parser.SetRootElementName("");
    EXPECT_EQ(collection.contents[0]->Instantiate(Attributes({{"item", "0"}}), m_parser), nullptr);
    EXPECT_EQ(Events(), "<WIDGET a=var base_type=WIDGET k=1></WIDGET><GROUP a=x></GROUP><GROUP><WIDGET a=0></WIDGET>"
                        "</GROUP>");

    // The collection inside was recorded as content, and records its own when replayed.
    EXPECT_EQ(collection.contents.size(), 2u);

    // Starting with a valid address shows that, with no recording open, the call itself sets the
    // pointer to null and does not just leave it alone.
    CNamedAttributes sentinel;
    CNamedAttributes* attributes = &sentinel;
    EXPECT_EQ(m_parser.EndContentRecording(&attributes), nullptr);
    EXPECT_EQ(attributes, nullptr);
}
} // namespace
