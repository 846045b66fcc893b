#include "Orvak/DataModel/Objects/CMultipleCaptureCurveLink.h"

#include "Orvak/Math/FunctionsLibrary.h"
#include "Orvak/Math/TFunctionsOperation.h"

namespace Orvak::DataModel::Objects
{
CMultipleCaptureCurveLink::CMultipleCaptureCurveLink()
    : m_operation(std::make_unique<Math::TFunctionsOperation<&Math::FunctionsLibrary::Sum>>(0, true))
{
}

CMultipleCaptureCurveLink::~CMultipleCaptureCurveLink() = default;

void CMultipleCaptureCurveLink::SetOperation(const Math::TNFunctionsAggregate<Math::IFunction>& operation)
{
    // A clone owns clones of the operation's operands; emptying it leaves an owning operation.
    std::unique_ptr<Math::TNFunctionsAggregate<Math::IFunction>> clone(operation.Clone());
    clone->SetCount(0);
    m_operation = std::move(clone);
    Resynchronize();
}

void CMultipleCaptureCurveLink::Synchronize(CaptureCurveSource* changed)
{
    // Taken out of the member for the writes: a listener that sets another operation meanwhile gets
    // it kept, and this one stays valid until it is emptied.
    std::unique_ptr<Math::TNFunctionsAggregate<Math::IFunction>> operation = std::move(m_operation);
    const int count = static_cast<int>(m_sources.size());
    operation->SetCount(count);
    for (int i = 0; i < count; ++i)
        operation->SetFunction(i, m_sources[static_cast<std::size_t>(i)].source->GetValue().Clone());
    const bool alive = ForEachTarget([changed, &operation](CaptureCurveTarget& target) {
        if (!IsSame(&target, changed))
            target.SetValue(*operation);
    });
    if (!alive)
        return;
    operation->SetCount(0);
    if (m_operation == nullptr)
        m_operation = std::move(operation);
}
} // namespace Orvak::DataModel::Objects
