#pragma once

#include "Orvak/Serialization/ISerializable.h"

namespace Orvak::Containers
{
class IConstNamedAttributes;
}

namespace Orvak::SkinEngine
{
class IParserElementHandler;

// A template use whose replay stopped at the template's inner-content marker, waiting for the using
// element's own children to be read.
class IParsedTemplateInstance
{
public:
    // Replays the rest of the template, the end tags of the elements around the marker included. True
    // when the template is complete (always, once the marker has been passed).
    virtual bool Resume() = 0;
    virtual ~IParsedTemplateInstance() = default;
};

// A recorded tree of elements that can be replayed as element events into a handler: a TEMPLATE body, a
// REPEAT body or the recorded content of a collection.
class IParsedTemplate
{
public:
    // Replays the recorded elements with the parameters substituted in their attribute values ("$name$"),
    // the template's own defaults completing the parameters. Null when the replay is complete; otherwise
    // the instance, owned by the caller, is suspended at the inner-content marker.
    virtual IParsedTemplateInstance* Instantiate(const Orvak::Containers::IConstNamedAttributes& parameters,
                                                 IParserElementHandler& handler) = 0;
    // How many replays of this template are nested in one another right now.
    [[nodiscard]] virtual int GetInstantiationDepth() const = 0;
    virtual ~IParsedTemplate() = default;
};

// The recorded templates by id (exact, case-sensitive).
class IParsedTemplatesMap : public virtual Orvak::Serialization::ISerializable
{
public:
    ~IParsedTemplatesMap() override = default;
    // The template of the id, owned by the map; null when there is none.
    [[nodiscard]] virtual IParsedTemplate* Find(const char* id) = 0;
    // As Find, but the entry leaves the map: the caller owns the template.
    virtual IParsedTemplate* Take(const char* id) = 0;
};
} // namespace Orvak::SkinEngine
