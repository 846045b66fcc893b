#pragma once

namespace Orvak::Core
{
// Attaches an object to a new source of type T.
template <class T>
class TIConnect
{
public:
    virtual void Connect(T& source) = 0;
    virtual ~TIConnect() = default;
};
} // namespace Orvak::Core
