#pragma once

#include "Orvak/Core/IDirty.h"

namespace Orvak::Core
{
// A plain dirty flag; copyable, so that it can be kept in vectors.
class CDirty : public virtual IDirty
{
public:
    explicit CDirty(bool dirty = false);
    CDirty(const CDirty&) = default;
    CDirty& operator=(const CDirty&) = default;
    ~CDirty() override;

    [[nodiscard]] bool IsDirty() const override;
    void ClearDirty() override;
    virtual void SetDirty();

private:
    bool m_dirty;
};
} // namespace Orvak::Core
