/*
 * Combines writing and reading; the virtual bases leave one subobject of each, however many paths
 * inherit them.
 */
#pragma once

#include "Orvak/Serialization/IDeSerialize.h"
#include "Orvak/Serialization/ISerialize.h"

namespace Orvak::Serialization
{
// Both directions of serialization.
class ISerializable : public virtual ISerialize, public virtual IDeSerialize
{
public:
    ~ISerializable() override = default;
};
} // namespace Orvak::Serialization
