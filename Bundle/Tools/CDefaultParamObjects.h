#pragma once

#include "Orvak/Audio/Plugin/IPluginGUIConnections.h"
#include "Orvak/DataModel/Objects/CCaptureParam.h"

#include <deque>

namespace BundleTools
{
// A host's parameter objects over a list of descriptions, each at its default: what the host adapter
// hands the plug-in internals, for programs that run the internals without a host.
class CDefaultParamObjects final : public Orvak::Audio::Plugin::IParamObjects
{
public:
    explicit CDefaultParamObjects(
        const Orvak::Containers::IConstVector<Orvak::DataModel::Objects::IConstParamInfo>& infos);

    [[nodiscard]] int GetCount() const override { return static_cast<int>(m_params.size()); }
    [[nodiscard]] const Orvak::DataModel::TICaptureObject<float, Orvak::DataModel::Objects::IConstParamInfo>& GetItem(
        int index) const override
    {
        return m_params[static_cast<size_t>(index)];
    }
    Orvak::DataModel::TICaptureObject<float, Orvak::DataModel::Objects::IConstParamInfo>& GetItem(int index) override
    {
        return m_params[static_cast<size_t>(index)];
    }

private:
    std::deque<Orvak::DataModel::Objects::CCaptureParam> m_params;
};
} // namespace BundleTools
