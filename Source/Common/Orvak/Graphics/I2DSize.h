#pragma once

#include "Orvak/Graphics/IConst2DSize.h"

namespace Orvak::Graphics
{
// A size that can be set. Every sized object inherits it virtually, so that an object that is both a
// drawer and a layout cell has one size.
class I2DSize : public virtual IConst2DSize
{
public:
    ~I2DSize() override = default;
    virtual void SetSize(const Core::C2DSize& size) = 0;
};
} // namespace Orvak::Graphics
