#pragma once

#include "Orvak/Audio/DSP/IProcessInfo.h"
#include "Orvak/Containers/TDynamicCollection.h"
#include "Orvak/DataModel/CObjectInfo.h"

namespace Orvak::Audio::DSP
{
// An input channel description, named "In" unless told otherwise.
class CInputInfo : public DataModel::CObjectInfo, public virtual IInputInfo
{
public:
    CInputInfo();
    CInputInfo(const char* name, const char* comment);
    CInputInfo(const CInputInfo& source);
    CInputInfo& operator=(const CInputInfo& source);
    ~CInputInfo() override;
};

// An output channel description, named "Out" unless told otherwise.
class COutputInfo : public DataModel::CObjectInfo, public virtual IOutputInfo
{
public:
    COutputInfo();
    COutputInfo(const char* name, const char* comment);
    COutputInfo(const COutputInfo& source);
    COutputInfo& operator=(const COutputInfo& source);
    ~COutputInfo() override;
};

// The channel descriptions of a filter, held by value.
class CProcessInfo : public virtual IProcessInfo
{
public:
    // `inputCount` inputs and `outputCount` outputs, named after the arrays when given (each array
    // holds at least that many elements), else "In" and "Out". Negative counts count as 0.
    CProcessInfo(int inputCount, int outputCount, const CInputInfo* inputs, const COutputInfo* outputs);
    // A copy of another description's counts, names and comments.
    explicit CProcessInfo(const IProcessInfo& source);
    CProcessInfo(const CProcessInfo& source);
    CProcessInfo& operator=(const CProcessInfo&) = delete;
    ~CProcessInfo() override;

    [[nodiscard]] Containers::IVector<IInputInfo>& GetInputsInfo() override;
    [[nodiscard]] Containers::IVector<IOutputInfo>& GetOutputsInfo() override;
    [[nodiscard]] const Containers::IConstVector<IInputInfo>& GetInputsInfo() const override;
    [[nodiscard]] const Containers::IConstVector<IOutputInfo>& GetOutputsInfo() const override;

private:
    Containers::TDynamicCollection<CInputInfo, IInputInfo> m_inputs;
    Containers::TDynamicCollection<COutputInfo, IOutputInfo> m_outputs;
};
} // namespace Orvak::Audio::DSP
