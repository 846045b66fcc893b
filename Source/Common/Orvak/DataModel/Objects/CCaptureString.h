#pragma once

#include "Orvak/Core/CCharString.h"
#include "Orvak/Core/CCapture.h"
#include "Orvak/Core/CEventProvider.h"
#include "Orvak/DataModel/Objects/CStringInfo.h"
#include "Orvak/DataModel/TICaptureObject.h"

namespace Orvak::DataModel::Objects
{
// A read-only string model object: a text of any length with its description. Its value is never
// null ("" when empty). It fires none of its events itself. Its owner fills the description in
// place.
class CConstCaptureString : public virtual TIConstCaptureObject<const char*, IConstStringInfo>
{
public:
    // A copy of the text; null gives "". The description starts with empty texts.
    explicit CConstCaptureString(const char* initialText);
    CConstCaptureString(const CConstCaptureString&) = delete;
    CConstCaptureString& operator=(const CConstCaptureString&) = delete;
    // The listeners are not deleted.
    ~CConstCaptureString() override;

    Core::IEventProvider& GetValueChangedEventProvider() override;
    [[nodiscard]] const char* GetValue() const override;
    [[nodiscard]] const CStringInfo& GetInfo() const override;
    CStringInfo& GetInfo() override;
    Core::IEventProvider& GetCaptureEventProvider() override;
    Core::IEventProvider& GetReleaseEventProvider() override;
    [[nodiscard]] bool IsCaptured() const override;

protected:
    CStringInfo m_info;
    Core::CCharString m_text;
    Core::CEventProvider m_valueChanged;
    // Captured and released only by the classes built on this one.
    Core::CCapture m_capture;
};

// The writable string. Texts are compared: setting an equal text (null counts as "") does nothing.
class CCaptureString : public CConstCaptureString, public virtual TICaptureObject<const char*, IConstStringInfo>
{
public:
    // The empty text.
    CCaptureString();
    ~CCaptureString() override;

    // A text that differs from the stored one goes through StoreValue, then value-changed fires.
    void SetValue(const char* text) override;
    void Capture() override;
    void Release() override;

protected:
    // Stores an accepted text (null stores ""); notifies nothing. It sees each accepted text once,
    // before the value-changed listeners run. Overrides store the text through this one.
    virtual void StoreValue(const char* text);
};
} // namespace Orvak::DataModel::Objects
