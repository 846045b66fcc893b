/*
 * Answers true for loading and gives the pool scope an empty constructor and destructor.
 */
#include "Platform/Foundation/Application.h"

namespace Platform::Foundation
{
bool LoadApplication()
{
    return true;
}

CAutoreleasePoolScope::CAutoreleasePoolScope() = default;

CAutoreleasePoolScope::~CAutoreleasePoolScope() = default;
} // namespace Platform::Foundation
