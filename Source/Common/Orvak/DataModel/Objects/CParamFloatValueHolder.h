#pragma once

#include <atomic>

namespace Orvak::DataModel::Objects
{
// A multi-thread proxy's copy of a parameter value: one float that one thread writes while another
// reads it, whole.
class CParamFloatValueHolder
{
public:
    [[nodiscard]] float Get() const { return m_value.load(); }
    void Set(float value) { m_value.store(value); }

private:
    std::atomic<float> m_value{0.0f};
};
} // namespace Orvak::DataModel::Objects
