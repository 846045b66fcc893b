#pragma once

#include "Orvak/Core/CCharString.h"
#include "Orvak/Core/CCapture.h"
#include "Orvak/Core/CEventProvider.h"
#include "Orvak/DataModel/TICaptureObject.h"

namespace Orvak::DataModel
{
// A capturable text without a description: tooltips, text light widgets, the editor's texts. Its
// value is never null ("" when empty). Texts are not compared: every SetValue notifies.
class CCaptureText : public virtual TICaptureValue<const char*>
{
public:
    // A copy of the text; null gives "".
    explicit CCaptureText(const char* initialText = nullptr);
    CCaptureText(const CCaptureText&) = delete;
    CCaptureText& operator=(const CCaptureText&) = delete;
    // The listeners are not deleted.
    ~CCaptureText() override;

    Core::IEventProvider& GetValueChangedEventProvider() override;
    [[nodiscard]] const char* GetValue() const override;
    // Null stores "".
    void SetValue(const char* text) override;
    Core::IEventProvider& GetCaptureEventProvider() override;
    Core::IEventProvider& GetReleaseEventProvider() override;
    [[nodiscard]] bool IsCaptured() const override;
    void Capture() override;
    void Release() override;

private:
    Core::CCharString m_text;
    Core::CEventProvider m_valueChanged;
    Core::CCapture m_capture;
};
} // namespace Orvak::DataModel
