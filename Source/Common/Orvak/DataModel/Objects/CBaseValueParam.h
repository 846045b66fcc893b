#pragma once

#include "Orvak/Core/CEventProvider.h"
#include "Orvak/Core/ICapture.h"
#include "Orvak/Core/TCommand.h"
#include "Orvak/DataModel/Objects/CParamInfo.h"
#include "Orvak/DataModel/TICaptureObjectWrapper.h"

namespace Orvak::DataModel::Objects
{
// What the read-only parameters that evaluate other model objects have in common: their own
// description, their three events and the capture state gathered from their sources.
//
// The object counts as captured while any of its sources is: the first source captured fires
// capture-started, the last one released fires capture-released. Any source's value change fires
// value-changed; an object connected in two slots at once is announced once per change. A
// source that is disconnected while it holds the object captured counts as released, so that a
// capture never outlives the source that started it. Sources are not owned: each must either
// outlive the parameter or be disconnected from it first. Editor thread only.
class CBaseValueParam : public virtual TIConstCaptureObjectWrapper<float, IConstParamInfo>
{
public:
    CBaseValueParam(const CBaseValueParam&) = delete;
    CBaseValueParam& operator=(const CBaseValueParam&) = delete;
    // The derived class disconnects its sources in its own destructor.
    ~CBaseValueParam() override;

    [[nodiscard]] const CParamInfo& GetInfo() const override;
    CParamInfo& GetInfo() override;
    Core::IEventProvider& GetValueChangedEventProvider() override;
    Core::IEventProvider& GetCaptureEventProvider() override;
    Core::IEventProvider& GetReleaseEventProvider() override;
    [[nodiscard]] bool IsCaptured() const override;

protected:
    // One source slot: the listeners on the source's value and capture events.
    class CSource
    {
    public:
        CSource();
        CSource(const CSource&) = delete;
        CSource& operator=(const CSource&) = delete;
        ~CSource();

        template <class S>
        void Attach(S* source)
        {
            Attach(source, source);
        }
        // Removes the listeners; a source still captured is released on the owner's behalf.
        void Detach();
        [[nodiscard]] bool IsConnected() const { return m_valueEvents != nullptr; }
        [[nodiscard]] bool IsCaptured() const { return m_captured; }

    private:
        friend class CBaseValueParam;

        void Attach(Core::IValueChangedEventProvider* valueEvents, Core::IConstCapture* capture);
        void OnValueChanged();
        void OnCaptureStarted();
        void OnCaptureReleased();

        CBaseValueParam* m_owner = nullptr;
        Core::IValueChangedEventProvider* m_valueEvents = nullptr;
        Core::IConstCapture* m_capture = nullptr;
        bool m_captured = false;
        Core::TCommand<CSource> m_valueListener;
        Core::TCommand<CSource> m_captureListener;
        Core::TCommand<CSource> m_releaseListener;
    };

    static constexpr int kMaxSources = 3;

    // The empty description (continuous, range and default 0, empty texts) and sourceCount free
    // slots (at most kMaxSources).
    explicit CBaseValueParam(int sourceCount);

    [[nodiscard]] CSource& GetSource(int index) { return m_sources[index]; }
    [[nodiscard]] const CSource& GetSource(int index) const { return m_sources[index]; }

    CParamInfo m_info;

private:
    void OnSourceValueChanged(const CSource& source);
    void OnSourceCaptureStarted(CSource& source);
    void OnSourceCaptureReleased(CSource& source);

    Core::CEventProvider m_valueChanged;
    Core::CEventProvider m_captureStarted;
    Core::CEventProvider m_captureReleased;
    CSource m_sources[kMaxSources];
    int m_sourceCount;
};
} // namespace Orvak::DataModel::Objects
