#pragma once

#include "Orvak/Core/CCharString.h"
#include "Orvak/DataModel/CObjectInfo.h"
#include "Orvak/DataModel/Objects/IConstStringInfo.h"

namespace Orvak::DataModel::Objects
{
// The description of a string object. Its texts read as "" when empty, never as null; every setter
// and every assignment notifies, also when nothing changed.
class CStringInfo : public CObjectInfo, public virtual IConstStringInfo
{
public:
    // Empty name, comment and default text.
    CStringInfo();
    // Copies the texts; the copy starts with no listeners.
    CStringInfo(const CStringInfo& source);
    // Names and default text, then one notification; the target keeps its listeners.
    CStringInfo& operator=(const CStringInfo& source);
    CStringInfo& operator=(const IConstStringInfo& source);
    ~CStringInfo() override;

    [[nodiscard]] const char* GetDefault() const override;
    // A null text stores "".
    void SetDefault(const char* text);

private:
    Core::CCharString m_default;
};
} // namespace Orvak::DataModel::Objects
