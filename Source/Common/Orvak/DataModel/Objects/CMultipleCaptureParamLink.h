#pragma once

#include "Orvak/Containers/IIterator.h"
#include "Orvak/Core/CEventProvider.h"
#include "Orvak/Core/TIValue.h"
#include "Orvak/DataModel/IReverse.h"
#include "Orvak/DataModel/TMultipleCaptureObjectLink.h"

namespace Orvak::DataModel::Objects
{
// Combines the values of a multiple parameter link's sources, visited in the order they were added.
using MuxFunction = float (*)(Containers::IConstIterator<Core::TIConstValue<float>>& values);

// The reducers, under the names that skins give them. Over no value at all "max", "min" and "mean"
// (and their negations) give 0 and the order tests 1; the link itself never asks without a source.
float MuxMax(Containers::IConstIterator<Core::TIConstValue<float>>& values);             // "max"
float MuxMin(Containers::IConstIterator<Core::TIConstValue<float>>& values);             // "min"
float MuxMean(Containers::IConstIterator<Core::TIConstValue<float>>& values);            // "mean"
float MuxMinusMax(Containers::IConstIterator<Core::TIConstValue<float>>& values);        // "-max"
float MuxMinusMin(Containers::IConstIterator<Core::TIConstValue<float>>& values);        // "-min"
float MuxMinusMean(Containers::IConstIterator<Core::TIConstValue<float>>& values);       // "-mean"
// 1 when each value compares so with the next one, else 0; a single value gives 1.
float MuxIncreasing(Containers::IConstIterator<Core::TIConstValue<float>>& values);      // "<"
float MuxNonDecreasing(Containers::IConstIterator<Core::TIConstValue<float>>& values);   // "<="
float MuxDecreasing(Containers::IConstIterator<Core::TIConstValue<float>>& values);      // ">"
float MuxNonIncreasing(Containers::IConstIterator<Core::TIConstValue<float>>& values);   // ">="
float MuxEqual(Containers::IConstIterator<Core::TIConstValue<float>>& values);           // "="

// The multiple link of parameters. Its value is the reducer over the sources' values (normalised
// over each source's own range in normalised mode, the result then kept within [0, 1]), mirrored
// (1 - y) when reversed, in either mode; targets receive it spread over their own range in
// normalised mode, as it is otherwise. A target whose change set the synchronisation off is not
// written.
//
// A trigger range (a lower and an upper bound, each switched on or off) filters the writes: a
// source change outside the range writes nothing, and a set-up write skips the targets already
// inside it, bringing only the others to the combined value.
class CMultipleCaptureParamLink : public TMultipleCaptureObjectLink<CaptureParamSource, CaptureParamTarget>,
                                  public virtual IReverse
{
public:
    // MuxMax, not normalised, not reversed, no trigger bound.
    CMultipleCaptureParamLink();
    ~CMultipleCaptureParamLink() override;

    // A null reducer writes nothing. Rewrites when enabled and not modify-only.
    void SetMuxFunction(MuxFunction reducer);
    void SetNormalized(bool normalized);
    // Rewrites as SetMuxFunction, then fires reversed changed, on a change only.
    void SetReversed(bool reversed) override;
    [[nodiscard]] bool IsReversed() const override;
    Core::IEventProvider& GetReversedChangedEventProvider() override;
    // Stored only.
    void SetTriggerMin(float min);
    void SetTriggerMax(float max);
    void SetUseTriggerMin(bool use);
    void SetUseTriggerMax(bool use);
    // Whether the object's value (normalised over its range in normalised mode) lies within the
    // bounds in use; a null object counts as inside.
    [[nodiscard]] bool IsTriggered(const CaptureParamSource* object) const;

protected:
    void Synchronize(CaptureParamSource* changed) override;

private:
    bool m_reversed;
    MuxFunction m_reducer;
    Core::CEventProvider m_reversedChanged;
    bool m_normalized;
    float m_triggerMin;
    float m_triggerMax;
    bool m_useTriggerMin;
    bool m_useTriggerMax;
};
} // namespace Orvak::DataModel::Objects
