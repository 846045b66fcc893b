#pragma once

#include "Orvak/Containers/IVector.h"
#include "Orvak/DataModel/IObjectInfo.h"

namespace Orvak::Audio::DSP
{
// The description of one audio input channel: its name and comment.
class IInputInfo : public virtual DataModel::IConstObjectInfo
{
public:
    ~IInputInfo() override = default;
};

// The description of one audio output channel.
class IOutputInfo : public virtual DataModel::IConstObjectInfo
{
public:
    ~IOutputInfo() override = default;
};

// How many audio channels a filter has and what each is called; the system sizes its audio plumbing
// by the two counts.
class IProcessInfo
{
public:
    virtual ~IProcessInfo() = default;
    // One description per input channel, in channel order.
    [[nodiscard]] virtual Containers::IVector<IInputInfo>& GetInputsInfo() = 0;
    [[nodiscard]] virtual Containers::IVector<IOutputInfo>& GetOutputsInfo() = 0;
    // Read-only forms, so that a description can be copied from a const one.
    [[nodiscard]] virtual const Containers::IConstVector<IInputInfo>& GetInputsInfo() const = 0;
    [[nodiscard]] virtual const Containers::IConstVector<IOutputInfo>& GetOutputsInfo() const = 0;
};
} // namespace Orvak::Audio::DSP
