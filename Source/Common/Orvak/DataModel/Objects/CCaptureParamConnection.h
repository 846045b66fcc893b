#pragma once

#include "Orvak/Core/CEventProvider.h"
#include "Orvak/Core/CLifeline.h"
#include "Orvak/Core/ICommand.h"
#include "Orvak/Core/IEnable.h"
#include "Orvak/DataModel/IDisconnectAndPause.h"
#include "Orvak/DataModel/IReverse.h"
#include "Orvak/DataModel/TBaseCaptureObjectLink.h"

namespace Orvak::DataModel::Objects
{
// Keeps two writable parameters in step both ways: a change of either is written, mapped, into the
// other, and capturing either captures the other. The first drives the second through the response
// curve's shaping function, the second drives the first through its inverse, in plain or normalised
// mode, optionally reversed, or by differences (as the parameter link, CCaptureParamLink).
//
// Enabling with both parameters present writes the first into the second: the first wins. The
// connection listens to its parameters only while enabled with both present. Paused, it still
// forwards capture but no values; resuming writes the first into the second again. Constrained, it
// writes back into the sender the value that the receiver actually accepted (after clamping).
//
// A parameter the user captured is never released by the connection: disabling it, or the end of
// the capture it forwarded, releases only what the connection captured itself.
//
// Neither parameter is owned; both must outlive the connection or be set to null first. No lock:
// the connection runs in the thread that changes either parameter. Its own echo is stopped by a
// depth count; other loops come to rest because parameters notify only on real changes and an
// event never re-enters a running listener. What a write or a capture of either parameter sets off
// may destroy the connection (a collection's count that drops the item holding it): it then stops
// where it stands and touches nothing of itself again.
class CCaptureParamConnection : public virtual Core::IEnable,
                                public virtual IReverse,
                                public virtual IDisconnectAndPause
{
public:
    // Note the order: second, then first. Either may be null. Disabled; nothing is registered.
    CCaptureParamConnection(CaptureParamTarget* second, CaptureParamTarget* first);
    CCaptureParamConnection(const CCaptureParamConnection&) = delete;
    CCaptureParamConnection& operator=(const CCaptureParamConnection&) = delete;
    // Disables it: the listeners go and what it holds is released.
    ~CCaptureParamConnection() override;

    [[nodiscard]] bool IsEnabled() const override;
    Core::IEventProvider& GetEnabledChangedEventProvider() override;
    // With both parameters, enabling registers the listeners, takes the capture over and writes the
    // first into the second, and disabling undoes it. The flag is kept either way.
    void SetEnabled(bool enabled) override;
    void SetPaused(bool paused) override;
    // Writes the first into the second again only where either changed while the connection was
    // paused.
    void ResumeWhereMissed() override;
    // Sets both parameters to null; the enabled flag stays.
    void Disconnect() override;
    // Each parameter is read as the other is written: whether either is the object.
    [[nodiscard]] bool ReadsFrom(const void* object) const override;
    // Each parameter is read and written.
    void ListEnds(std::vector<const void*>& reads, std::vector<const void*>& writes) const override;
    // Rewrites the second when enabled, then fires reversed changed, on a change only.
    void SetReversed(bool reversed) override;
    [[nodiscard]] bool IsReversed() const override;
    Core::IEventProvider& GetReversedChangedEventProvider() override;

    // Disable, store, enable again when it was enabled (which writes the first into the second).
    void SetFirst(CaptureParamTarget* first);
    void SetSecond(CaptureParamTarget* second);
    // The changes of these rewrite the second when enabled (difference mode: when switched off).
    void SetNormalized(bool normalized);
    void SetDiffMode(bool diffMode);
    [[nodiscard]] bool IsDiffMode() const;
    void SetResponseCurve(int code);
    // Stored only.
    void SetConstrained(bool constrained);

protected:
    virtual void OnFirstCaptureStarted();
    virtual void OnFirstValueChanged();
    virtual void OnFirstCaptureReleased();
    virtual void OnSecondCaptureStarted();
    virtual void OnSecondValueChanged();
    virtual void OnSecondCaptureReleased();

private:
    void Activate();
    void Deactivate();
    void Propagate(CaptureParamTarget* from, CaptureParamTarget* to, float last);
    [[nodiscard]] float Map(CaptureParamTarget* from, CaptureParamTarget* to, float value) const;
    void Listen(CaptureParamTarget& object, Core::ICommand*& valueListener, Core::ICommand*& captureListener,
                Core::ICommand*& releaseListener, void (CCaptureParamConnection::*onValue)(),
                void (CCaptureParamConnection::*onCapture)(), void (CCaptureParamConnection::*onRelease)());
    static void StopListening(CaptureParamTarget& object, Core::ICommand*& valueListener,
                              Core::ICommand*& captureListener, Core::ICommand*& releaseListener);

    // Watched across every call that may end in the connection's destruction.
    Core::CLifeline m_lifeline;
    CaptureParamTarget* m_first;
    CaptureParamTarget* m_second;
    Core::ICommand* m_firstValueListener;
    Core::ICommand* m_firstCaptureListener;
    Core::ICommand* m_firstReleaseListener;
    Core::ICommand* m_secondValueListener;
    Core::ICommand* m_secondCaptureListener;
    Core::ICommand* m_secondReleaseListener;
    bool m_enabled;
    const Math::IFunction* m_shaping;
    const Math::IFunction* m_inverse;
    bool m_reversed;
    Core::CEventProvider m_reversedChanged;
    bool m_normalized;
    bool m_constrained;
    // The number of propagations running.
    int m_depth;
    bool m_diffMode;
    float m_lastFirstValue;
    float m_lastSecondValue;
    Core::CEventProvider m_enabledChanged;
    bool m_paused;
    // A parameter changed while the connection was paused.
    bool m_missed = false;
    // The connection captured the second because the first was captured, and the reverse.
    bool m_secondHeld;
    bool m_firstHeld;
};
} // namespace Orvak::DataModel::Objects
