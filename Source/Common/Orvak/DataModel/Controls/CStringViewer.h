#pragma once

#include "Orvak/Core/CEventProvider.h"
#include "Orvak/Core/TCommand.h"
#include "Orvak/Core/TIConnect.h"
#include "Orvak/DataModel/Objects/IConstStringInfo.h"
#include "Orvak/DataModel/TICaptureObject.h"

namespace Orvak::DataModel::Controls
{
using IConstCaptureString = TIConstCaptureObject<const char*, Objects::IConstStringInfo>;
using ICaptureString = TICaptureObject<const char*, Objects::IConstStringInfo>;

// A string object that forwards another one, so that a text widget keeps one object to watch
// whatever string the skin points it at. Value and description are always those of the string
// connected at that moment; its value-changed event follows that string's and fires once more when
// a re-connection changes the text.
//
// The capture state is the viewer's own: only captures made through a control built on it count,
// never those of the string object.
//
// The string is not owned and must outlive the viewer, or be replaced before it dies. The
// destructor detaches from it, so nothing reaches the viewer once it is gone. Editor thread only.
class CBaseStringViewer : public virtual IConstCaptureString
{
public:
    explicit CBaseStringViewer(IConstCaptureString& string);
    CBaseStringViewer(const CBaseStringViewer&) = delete;
    CBaseStringViewer& operator=(const CBaseStringViewer&) = delete;
    ~CBaseStringViewer() override;

    Core::IEventProvider& GetValueChangedEventProvider() override;
    [[nodiscard]] const char* GetValue() const override;
    [[nodiscard]] const Objects::IConstStringInfo& GetInfo() const override;
    Objects::IConstStringInfo& GetInfo() override;
    Core::IEventProvider& GetCaptureEventProvider() override;
    Core::IEventProvider& GetReleaseEventProvider() override;
    [[nodiscard]] bool IsCaptured() const override;

protected:
    // Follows another string. Value-changed fires when its text differs from the previous one's (a
    // null text counts as "").
    void SetString(IConstCaptureString& string);

    bool m_captured;
    Core::CEventProvider m_captureStarted;
    Core::CEventProvider m_captureReleased;
    Core::CEventProvider m_valueChanged;

private:
    void OnStringValueChanged();

    IConstCaptureString* m_string;
    Core::TCommand<CBaseStringViewer> m_valueListener;
};

// The read-only viewer of the static text and the tooltip.
class CStringViewer : public CBaseStringViewer, public virtual Core::TIConnect<IConstCaptureString>
{
public:
    explicit CStringViewer(IConstCaptureString& string);
    ~CStringViewer() override;

    void Connect(IConstCaptureString& string) override;
};

// The viewer of the editable text widgets: a writable string object that hands edits, captures
// and releases on to the string it is connected to. An edit shows only once the string takes it
// and announces it.
//
// A capture made through the control belongs to the control: re-connected while captured, the
// control releases the old string and captures the new one; destroyed while captured, it releases
// its string without firing its own events.
class CStringControl : public CBaseStringViewer,
                       public virtual ICaptureString,
                       public virtual Core::TIConnect<ICaptureString>
{
public:
    explicit CStringControl(ICaptureString& string);
    ~CStringControl() override;

    void SetValue(const char* text) override;
    void Capture() override;
    void Release() override;
    void Connect(ICaptureString& string) override;

    // The writable string connected now.
    [[nodiscard]] ICaptureString& GetString() const;

private:
    ICaptureString* m_writableString;
};
} // namespace Orvak::DataModel::Controls
