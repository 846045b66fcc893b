#pragma once

#include "Orvak/Core/CCharString.h"
#include "Orvak/SkinEngine/Parser/IParsedTemplate.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Orvak::CoreUtilities
{
class CMemMessageLog;
}

namespace Orvak::SkinEngine
{
class CTemplateNode;
class CTemplateRootNode;

// Records element events into trees of nodes kept by id: the bodies of TEMPLATE elements (with the
// inner-content marker), of REPEAT elements and the content of collections.
//
// A definition starts with Begin on the defining element's attributes; every element start and end after
// it goes to OnElementStart and OnElementEnd until the defining element itself ends, when End is called.
// Defining elements nested in the body are recorded like any other element; their count keeps their end
// tags from ending the outer definition.
class CTemplateParser
{
public:
    // The recorded templates: id (an owned copy, compared byte for byte) to its owned root.
    //
    // Saved as the int "itemsCount" and one object "item<i>" per template, holding the string "name" (the
    // id) and the object "value" (the root node).
    class CTemplatesMap : public IParsedTemplatesMap
    {
    public:
        CTemplatesMap();
        ~CTemplatesMap() override;
        CTemplatesMap(const CTemplatesMap&) = delete;
        CTemplatesMap& operator=(const CTemplatesMap&) = delete;

        // Stops with false at the first template that cannot be written.
        bool Serialize(Orvak::Serialization::IWriteDataStream& stream) const override;
        [[nodiscard]] IParsedTemplate* Find(const char* id) override;
        IParsedTemplate* Take(const char* id) override;
        // Adds the templates of the stream; an id already present keeps its template. Stops with false at
        // the first template that cannot be read, keeping those read before it.
        bool DeSerialize(const Orvak::Serialization::IReadDataStream& stream) override;

        [[nodiscard]] bool Contains(const char* id) const;
        // Stores the root under its name and returns it; when that name is present, the template already
        // stored stays and is returned.
        CTemplateRootNode& Add(std::unique_ptr<CTemplateRootNode> root);
        void Clear();

    private:
        std::unordered_map<std::string, std::unique_ptr<CTemplateRootNode>> m_templates;
    };

    // The names of the defining and inner-content elements; an empty name matches no element. The log is
    // not owned and may be null (then nothing is reported).
    CTemplateParser(const char* definingName, const char* innerContentName,
                    Orvak::CoreUtilities::CMemMessageLog* log);
    virtual ~CTemplateParser();
    CTemplateParser(const CTemplateParser&) = delete;
    CTemplateParser& operator=(const CTemplateParser&) = delete;

    // Starts the definition of the template named by the "id" attribute; false, recording nothing of the
    // body, when there is no id or a template of that id exists.
    virtual bool Begin(const Orvak::Containers::IConstNamedAttributes& attributes);
    // Ends the definition in progress.
    virtual bool End();
    // Records an element start into the definition in progress (nothing when there is none). False when
    // the element is nested too deeply to be recorded (CTemplateNode::kMaxDepth): it is left out with
    // everything inside it.
    virtual bool OnElementStart(const char* name, const Orvak::Containers::IConstNamedAttributes& attributes);
    // Records an element end; true when it is the end of a defining element.
    virtual bool OnElementEnd(const char* name);
    // Creates the template's root (the attributes without "id" are its defaults), stores it and records
    // into it.
    virtual void BeginTemplate(const char* id, const Orvak::Containers::IConstNamedAttributes& attributes);

    // Deletes every template and any definition in progress.
    void Clear();
    [[nodiscard]] IParsedTemplatesMap& GetTemplatesMap();

    // Whether the end of this element ends the definition in progress instead of being recorded into it:
    // the end of the defining element itself.
    [[nodiscard]] bool EndsDefinition(const char* name) const;
    // Elements recorded into the definition in progress and not closed yet.
    [[nodiscard]] int GetOpenElementCount() const;

private:
    [[nodiscard]] static bool Matches(const char* name, const Orvak::Core::CCharString& reserved);
    void LogMessage(int kind, const std::string& text) const;

    CTemplatesMap m_templates;
    Orvak::CoreUtilities::CMemMessageLog* m_log;
    // The open nodes of the definition in progress, its root first; they belong to the map's trees.
    std::vector<CTemplateNode*> m_openNodes;
    Orvak::Core::CCharString m_definingName;
    Orvak::Core::CCharString m_innerContentName;
    int m_nesting = 0;
    bool m_hasInnerContent = false;
    // Elements opened below the deepest level recorded, and not yet closed.
    int m_leftOut = 0;
    bool m_reportedLeftOut = false;
};
} // namespace Orvak::SkinEngine
