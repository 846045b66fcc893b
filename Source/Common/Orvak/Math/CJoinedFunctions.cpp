/*
 * Picks one of several functions by where x lies among the junctions and evaluates that one at x.
 * The functions live in the aggregate base and the junctions here, so the constructor and SetCount
 * resize both together. The search expects ascending junctions, which the caller of SetJunction
 * must supply.
 */
#include "Orvak/Math/CJoinedFunctions.h"

#include "Orvak/Runtime/TObjectFactory.h"

namespace Orvak::Math
{
CJoinedFunctions::CJoinedFunctions(int count, bool owned) : TNFunctionsAggregate<IFunction>(count, owned)
{
    ResizeJunctions(GetCount());
}

CJoinedFunctions::CJoinedFunctions(const CJoinedFunctions& source)
    : TNFunctionsAggregate<IFunction>(source), m_junctions(source.m_junctions)
{
}

CJoinedFunctions::~CJoinedFunctions() = default;

void CJoinedFunctions::ResizeJunctions(int functionCount)
{
    const int oldCount = m_junctions.GetCount();
    // Three functions need two junctions; one function or none needs no junction.
    const int newCount = functionCount > 1 ? functionCount - 1 : 0;
    m_junctions.Resize(newCount, false);
    // Only the added junctions are set, so the existing ones keep their positions.
    for (int i = oldCount; i < newCount; ++i)
        m_junctions[i] = 0.0f;
}

void CJoinedFunctions::SetJunction(int index, float x)
{
    if (index >= 0 && index < m_junctions.GetCount())
        m_junctions[index] = x;
}

void CJoinedFunctions::SetCount(int count)
{
    TNFunctionsAggregate<IFunction>::SetCount(count);
    // Comes after the base call because it needs the new function count.
    ResizeJunctions(GetCount());
}

float CJoinedFunctions::Evaluate(float x) const
{
    const int count = GetCount();
    if (count == 0)
        return x;
    const int junctions = m_junctions.GetCount();
    // With junctions 10 and 20, x = 10 stays in slot 0, x = 15 stops at j = 1 and takes slot 1,
    // and x = 25 passes both junctions and takes slot 2.
    int slot = 0;
    // Written as "not greater" so that an x that does not compare (NaN) stays in the first segment.
    if (junctions > 0 && x > m_junctions[0])
    {
        slot = junctions;
        for (int j = 1; j < junctions; ++j)
        {
            if (!(x > m_junctions[j]))
            {
                slot = j;
                break;
            }
        }
    }
    if (slot >= count)
        slot = count - 1;
    const IFunction* function = GetFunction(slot);
    return function != nullptr ? function->Evaluate(x) : x;
}

CJoinedFunctions* CJoinedFunctions::Clone() const
{
    return new CJoinedFunctions(*this);
}

bool CJoinedFunctions::CopyInPlace(const IFunction& source)
{
    const CJoinedFunctions* joined = AsExactClass(*this, source);
    if (joined == nullptr)
        return false;
    const int junctions = joined->m_junctions.GetCount();
    // The capacity is tested before the functions are touched, so a refusal for lack of room
    // changes nothing.
    if (junctions > m_junctions.GetCapacity() || !CopyFunctionsInPlace(*joined))
        return false;
    m_junctions.Resize(junctions, false);
    for (int i = 0; i < junctions; ++i)
        m_junctions[i] = joined->m_junctions[i];
    return true;
}

const char* CJoinedFunctions::GetTypeName() const
{
    return kTypeGUID;
}

bool CJoinedFunctions::Register()
{
    return Runtime::RegisterClass<CJoinedFunctions, IFunction>();
}
} // namespace Orvak::Math
