#pragma once

#include "Orvak/Core/CCharString.h"
#include "Orvak/Core/CEventProvider.h"
#include "Orvak/DataModel/IObjectInfo.h"

namespace Orvak::DataModel
{
// The name and comment of a string, action or audio channel description; built only as the base
// of those. Both texts read as "" when empty, never as null.
//
// Every setter notifies, also when the text does not change: the texts are replaced, not compared.
class CObjectInfo : public virtual IObjectInfo
{
public:
    ~CObjectInfo() override;

    [[nodiscard]] const char* GetName() const override;
    [[nodiscard]] const char* GetComment() const override;
    Core::IEventProvider& GetInfoChangedEventProvider() override;

    // A null text stores "".
    void SetName(const char* name) override;
    void SetComment(const char* comment) override;
    // Name, then comment, then one notification.
    virtual void SetInfo(const IConstObjectInfo& source);

    // Name and comment without a notification, for descriptions that copy further fields and then
    // notify once themselves.
    void CopyNames(const IConstObjectInfo& source);

    // Keeps this description's listeners and notifies them once.
    CObjectInfo& operator=(const CObjectInfo& source);

protected:
    // Null texts give "".
    CObjectInfo(const char* name, const char* comment);
    // Copies the texts; the copy starts with no listeners.
    CObjectInfo(const CObjectInfo& source);

    void NotifyInfoChanged();

private:
    Core::CEventProvider m_infoChanged;
    Core::CCharString m_name;
    Core::CCharString m_comment;
};
} // namespace Orvak::DataModel
