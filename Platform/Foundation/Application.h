#pragma once

namespace Platform::Foundation
{
// Loads the application object. Nothing needs loading here; answers true, any number of times.
bool LoadApplication();

// An autorelease pool scope. Objects of the run time are freed by their last release and nothing
// is ever deferred to a pool, so the scope holds nothing; it is kept so that code written with
// pools reads as it was designed.
class CAutoreleasePoolScope
{
public:
    CAutoreleasePoolScope();
    ~CAutoreleasePoolScope();
    CAutoreleasePoolScope(const CAutoreleasePoolScope&) = delete;
    CAutoreleasePoolScope& operator=(const CAutoreleasePoolScope&) = delete;
};
} // namespace Platform::Foundation
