/*
 * Builds the lists of input and output descriptions, either from counts with optional arrays or
 * from another description. Two templates do this work for inputs and outputs alike: they size the
 * collection first and then overwrite the elements one by one through SetInfo.
 */
#include "Orvak/Audio/DSP/CProcessInfo.h"

namespace Orvak::Audio::DSP
{
namespace
{
// Without a source the new elements keep the names from their default constructors, "In" or "Out".
template <class TCollection, class TSource>
void Describe(TCollection& collection, int count, const TSource* source)
{
    collection.GetElements().Resize(count, false);
    if (source == nullptr)
        return;
    // Runs to the collection's own count and not to `count`, which may be negative.
    for (int i = 0; i < collection.GetCount(); ++i)
        collection.GetElements()[i].SetInfo(source[i]);
}

// Reads the source through its interface alone, so it works for descriptions of any
// implementation.
template <class TCollection, class TInfo>
void CopyDescriptions(TCollection& collection, const Containers::IConstVector<TInfo>& source)
{
    collection.GetElements().Resize(source.GetCount(), false);
    for (int i = 0; i < collection.GetCount(); ++i)
        collection.GetElements()[i].SetInfo(source.GetItem(i));
}
} // namespace

CInputInfo::CInputInfo() : CObjectInfo("In", nullptr)
{
}

CInputInfo::CInputInfo(const char* name, const char* comment) : CObjectInfo(name, comment)
{
}

// The most derived class initialises virtual bases, so the interfaces are listed here; CObjectInfo
// alone receives the source.
CInputInfo::CInputInfo(const CInputInfo& source)
    : DataModel::IConstObjectInfo(), DataModel::IObjectInfo(), IInputInfo(), CObjectInfo(source)
{
}

CInputInfo& CInputInfo::operator=(const CInputInfo& source)
{
    CObjectInfo::operator=(source);
    return *this;
}

CInputInfo::~CInputInfo() = default;

COutputInfo::COutputInfo() : CObjectInfo("Out", nullptr)
{
}

COutputInfo::COutputInfo(const char* name, const char* comment) : CObjectInfo(name, comment)
{
}

COutputInfo::COutputInfo(const COutputInfo& source)
    : DataModel::IConstObjectInfo(), DataModel::IObjectInfo(), IOutputInfo(), CObjectInfo(source)
{
}

COutputInfo& COutputInfo::operator=(const COutputInfo& source)
{
    CObjectInfo::operator=(source);
    return *this;
}

COutputInfo::~COutputInfo() = default;

CProcessInfo::CProcessInfo(int inputCount, int outputCount, const CInputInfo* inputs, const COutputInfo* outputs)
{
    Describe(m_inputs, inputCount, inputs);
    Describe(m_outputs, outputCount, outputs);
}

// Serves any implementation of the interface, whereas the copy constructor below copies the
// collections directly.
CProcessInfo::CProcessInfo(const IProcessInfo& source)
{
    CopyDescriptions(m_inputs, source.GetInputsInfo());
    CopyDescriptions(m_outputs, source.GetOutputsInfo());
}

CProcessInfo::CProcessInfo(const CProcessInfo& source) : IProcessInfo(), m_inputs(source.m_inputs), m_outputs(source.m_outputs)
{
}

CProcessInfo::~CProcessInfo() = default;

Containers::IVector<IInputInfo>& CProcessInfo::GetInputsInfo()
{
    return m_inputs;
}

Containers::IVector<IOutputInfo>& CProcessInfo::GetOutputsInfo()
{
    return m_outputs;
}

const Containers::IConstVector<IInputInfo>& CProcessInfo::GetInputsInfo() const
{
    return m_inputs;
}

const Containers::IConstVector<IOutputInfo>& CProcessInfo::GetOutputsInfo() const
{
    return m_outputs;
}
} // namespace Orvak::Audio::DSP
