#pragma once

#include "Orvak/Core/TOwnership.h"
#include "Orvak/DataModel/CObjectInfo.h"
#include "Orvak/DataModel/Objects/IActionInfo.h"

namespace Orvak::DataModel::Objects
{
// The description of an action: name and comment (never null) and an optional icon, owned or lent.
// Names notify on every call; the icon notifies nothing.
class CActionInfo : public CObjectInfo, public virtual IActionInfo
{
public:
    // With owned 1 the description deletes the icon; any other value lends it.
    CActionInfo(const char* name, const char* comment, const IActionIcon* icon, int owned);
    CActionInfo(const CActionInfo&) = delete;
    CActionInfo& operator=(const CActionInfo&) = delete;
    ~CActionInfo() override;

    [[nodiscard]] const IActionIcon* GetGraphics() const override;
    // Deletes the previous icon when it was owned, unless it is the one passed again.
    void SetGraphics(const IActionIcon* icon, int owned) override;

private:
    Core::TOwnership<const IActionIcon> m_icon;
};
} // namespace Orvak::DataModel::Objects
