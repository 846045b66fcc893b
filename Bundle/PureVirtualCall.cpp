// The module's own answer to a call through a pure virtual slot, which only a broken object makes.
// Kept inside the module (its export list keeps it local), it lets the thousands of such slots in the
// module's vtables bind as the module is linked, rather than each by name as the host loads it.

#include <cstdio>
#include <cstdlib>

extern "C" void __cxa_pure_virtual()
{
    std::fputs("LumetraPro: a pure virtual function was called\n", stderr);
    std::abort();
}
