/*
 * Keeps an int inside a run-time object by packing it into a pointer-sized instance variable, so
 * the value needs no storage of its own. Creation from native code and the init message share one
 * store helper, and the messages that read the value go through one checked accessor. The class is
 * built on first request, which the factories and the accessor make themselves.
 */
#include "Platform/Foundation/Number.h"

#include "Platform/Foundation/ClassSupport.h"
#include "Platform/Foundation/Types.h"
#include "Platform/Runtime/Autorelease.h"

#include <cstdint>

namespace Platform::Foundation
{
namespace
{
using Runtime::Object;
using Runtime::Selector;

// The value itself lives in the variable; a number needs no other state.
constexpr const char* kNumberIvar = "_nsNumber";

void StoreNumber(Object* number, int value)
{
    // Widening through intptr_t keeps the sign: -1 becomes a pointer with all bits set and narrows
    // back to -1.
    Runtime::SetIvar(number, kNumberIvar, reinterpret_cast<void*>(static_cast<std::intptr_t>(value)));
}

Object* NumberInitWithInt(Object* self, Selector, int value)
{
    StoreNumber(self, value);
    return self;
}

int NumberIntValueMethod(Object* self, Selector)
{
    return NumberIntValue(self);
}

signed char NumberIsEqual(Object* self, Selector, Object* other)
{
    // The kind check has to come first: NumberIntValue answers 0 for a foreign object, which would
    // then equal a number holding 0.
    return Runtime::IsKindOfClass(other, NumberClass()) && NumberIntValue(other) == NumberIntValue(self) ? YES : NO;
}

void BuildNumber(Runtime::Class* cls)
{
    Runtime::AddIvar(cls, kNumberIvar, "^v");
    Runtime::AddMethod(cls, Selector::Register("initWithInt:"), &NumberInitWithInt, "@@:i");
    Runtime::AddMethod(cls, Selector::Register("intValue"), &NumberIntValueMethod, "i@:");
    Runtime::AddMethod(cls, Selector::Register("isEqual:"), &NumberIsEqual, "c@:@");
}
} // namespace

Runtime::Class* NumberClass()
{
    static Runtime::Class* const cls = BuildStandInClass("NSNumber", Runtime::RootClass(), &BuildNumber);
    return cls;
}

Object* MakeNumber(int value)
{
    Object* number = Runtime::CreateInstance(NumberClass());
    StoreNumber(number, value);
    return number;
}

Object* NumberWithInt(int value)
{
    return Runtime::Autorelease(MakeNumber(value));
}

int NumberIntValue(Object* number)
{
    if (!Runtime::IsKindOfClass(number, NumberClass()))
        return 0;
    return static_cast<int>(reinterpret_cast<std::intptr_t>(Runtime::GetIvar(number, kNumberIvar)));
}
} // namespace Platform::Foundation
