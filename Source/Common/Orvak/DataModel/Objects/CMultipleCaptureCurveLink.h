#pragma once

#include "Orvak/DataModel/TMultipleCaptureObjectLink.h"
#include "Orvak/Math/TNFunctionsAggregate.h"

#include <memory>

namespace Orvak::DataModel::Objects
{
// The multiple link of curves: the targets receive one curve made of the sources' curves by an
// n-ary operation, the first source's function followed by the others in order (sum by default;
// skins choose difference, product or division). A target whose change set the synchronisation off
// is not written.
class CMultipleCaptureCurveLink : public TMultipleCaptureObjectLink<CaptureCurveSource, CaptureCurveTarget>
{
public:
    // A sum of no operand.
    CMultipleCaptureCurveLink();
    ~CMultipleCaptureCurveLink() override;

    // Keeps a clone of the operation, emptied of operands (the caller keeps its own); rewrites the
    // targets when enabled and not modify-only.
    void SetOperation(const Math::TNFunctionsAggregate<Math::IFunction>& operation);

protected:
    void Synchronize(CaptureCurveSource* changed) override;

private:
    // Owns the operands it is filled with for a synchronisation, and is empty otherwise.
    std::unique_ptr<Math::TNFunctionsAggregate<Math::IFunction>> m_operation;
};
} // namespace Orvak::DataModel::Objects
