#pragma once

namespace Orvak::Containers
{
// The number of items of a sequence handed out behind an interface.
class IConstCount
{
public:
    [[nodiscard]] virtual int GetCount() const = 0;
    virtual ~IConstCount() = default;
};

// A sequence whose owner lets callers resize it.
class ICount : public virtual IConstCount
{
public:
    ~ICount() override = default;
    virtual void SetCount(int count) = 0;
};
} // namespace Orvak::Containers
