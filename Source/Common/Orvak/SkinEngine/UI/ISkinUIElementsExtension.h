#pragma once

namespace Orvak::SkinEngine
{
class CSkinUIElementsHandler;

// Elements of the skin language built outside the elements handler: registered on the handler's parser
// after the handler's own, for every handler of the skin (its collection items' included).
class ISkinUIElementsExtension
{
public:
    virtual void RegisterElements(CSkinUIElementsHandler& handler) = 0;
    virtual ~ISkinUIElementsExtension() = default;
};
} // namespace Orvak::SkinEngine
