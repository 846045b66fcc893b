#pragma once

namespace Orvak::Containers
{
class INamedAttributes;
}

namespace Orvak::SkinEngine
{
// The element dispatch of the skin parser. Elements read from a file and elements replayed from recorded
// content (templates, repeats, collection items) all enter through it, so both are handled alike.
class IParserElementHandler
{
public:
    // The attributes are writable: the dispatch completes them with definition defaults and substitutes
    // variables in them before any element handler sees them. False marks the element as failed; it never
    // stops the parse.
    virtual bool OnElementStart(const char* name, Orvak::Containers::INamedAttributes& attributes) = 0;
    virtual bool OnElementEnd(const char* name) = 0;
    virtual ~IParserElementHandler() = default;
};
} // namespace Orvak::SkinEngine
