#pragma once

#include "Orvak/Core/CEventProvider.h"
#include "Orvak/DataModel/CHeapText.h"
#include "Orvak/DataModel/Objects/IConstProductInfo.h"

namespace Orvak::DataModel::Objects
{
// The description of the product. It never changes once built, so its info-changed event never
// fires. Each text may be null.
class CProductInfo : public virtual IConstProductInfo
{
public:
    // The comment holds the maker's web address.
    CProductInfo(const char* name, const char* version, const char* copyright, const char* comment);
    explicit CProductInfo(const IConstProductInfo& source);
    CProductInfo(const CProductInfo& source);
    CProductInfo& operator=(const CProductInfo&) = delete;
    ~CProductInfo() override;

    [[nodiscard]] const char* GetName() const override;
    [[nodiscard]] const char* GetComment() const override;
    Core::IEventProvider& GetInfoChangedEventProvider() override;
    [[nodiscard]] const char* GetVersion() const override;
    [[nodiscard]] const char* GetCopyright() const override;

private:
    CHeapText m_name;
    CHeapText m_version;
    CHeapText m_copyright;
    CHeapText m_comment;
    Core::CEventProvider m_infoChanged;
};
} // namespace Orvak::DataModel::Objects
