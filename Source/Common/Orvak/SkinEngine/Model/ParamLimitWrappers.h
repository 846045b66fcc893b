#pragma once

#include "Orvak/Core/CEventProvider.h"
#include "Orvak/Core/IDestroy.h"
#include "Orvak/Core/TCommand.h"
#include "Orvak/DataModel/Objects/CParamInfo.h"
#include "Orvak/DataModel/TICaptureObjectWrapper.h"

namespace Orvak::SkinEngine
{
// A parameter's ".default", ".min" or ".max" seen as a parameter of its own: its value is that limit of
// the parameter's description, and it tells a change whenever the description tells one (until
// Disconnect; afterwards it reads its own description's default). Its own description is a copy of the
// parameter's made when it is built, which the builder renames and sets the range of. Capturing it only
// switches its captured state. The model owns it through IDestroy.
//
// A file that asks for everything makes three of these for every parameter: each is built with one copy
// of the description and owned without an adapter.
class CConstParamLimit : public virtual DataModel::TIConstCaptureObjectWrapper<float, DataModel::Objects::IConstParamInfo>,
                         public virtual Core::IDestroy
{
public:
    using Getter = float (DataModel::Objects::IConstParamInfo::*)() const;

    // Listens to the description, which must outlive the limit or be disconnected from it first.
    CConstParamLimit(DataModel::Objects::IConstParamInfo& description, Getter getter);
    CConstParamLimit(const CConstParamLimit&) = delete;
    CConstParamLimit& operator=(const CConstParamLimit&) = delete;
    ~CConstParamLimit() override;

    void Disconnect() override;
    [[nodiscard]] const DataModel::Objects::IConstParamInfo& GetInfo() const override { return m_info; }
    DataModel::Objects::IConstParamInfo& GetInfo() override { return m_info; }
    DataModel::Objects::CParamInfo& GetOwnedInfo() { return m_info; }
    [[nodiscard]] float GetValue() const override;
    Core::IEventProvider& GetValueChangedEventProvider() override { return m_valueChanged; }
    Core::IEventProvider& GetCaptureEventProvider() override { return m_captureStarted; }
    Core::IEventProvider& GetReleaseEventProvider() override { return m_captureReleased; }
    [[nodiscard]] bool IsCaptured() const override { return m_captured; }

protected:
    [[nodiscard]] bool IsConnected() const { return m_description != nullptr; }
    void SetCaptured(bool captured);
    void NotifyValueChanged() { m_valueChanged.Notify(); }

private:
    void OnDescriptionChanged() { m_valueChanged.Notify(); }

    DataModel::Objects::IConstParamInfo* m_description;
    Getter m_getter;
    DataModel::Objects::CParamInfo m_info;
    Core::CEventProvider m_valueChanged;
    Core::CEventProvider m_captureStarted;
    Core::CEventProvider m_captureReleased;
    Core::TCommand<CConstParamLimit> m_listener{this, &CConstParamLimit::OnDescriptionChanged};
    bool m_captured = false;
};

// The writable form, for a parameter whose description it may change: setting it sets that limit of the
// description, whose change event then tells it; once disconnected, setting it only tells the change.
class CParamLimit : public CConstParamLimit,
                    public virtual DataModel::TICaptureObjectWrapper<float, DataModel::Objects::IConstParamInfo>
{
public:
    using Setter = void (DataModel::Objects::IParamInfo::*)(float);

    CParamLimit(DataModel::Objects::IParamInfo& description, Getter getter, Setter setter);
    ~CParamLimit() override;

    void Disconnect() override;
    void SetValue(float value) override;
    void Capture() override { SetCaptured(true); }
    void Release() override { SetCaptured(false); }

private:
    DataModel::Objects::IParamInfo* m_target;
    Setter m_setter;
};
} // namespace Orvak::SkinEngine
