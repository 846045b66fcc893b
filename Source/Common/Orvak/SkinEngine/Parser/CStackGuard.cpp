#include "Orvak/SkinEngine/Parser/CStackGuard.h"

#include <pthread.h>

namespace Orvak::SkinEngine
{
namespace
{
struct SThreadStack
{
    bool noted = false;
    // The lowest address of the stack and the lowest frame address that may still go deeper; both null
    // when the bounds are unknown. Stacks grow down on every target we build for.
    const char* low = nullptr;
    const char* limit = nullptr;
};

thread_local SThreadStack t_stack;

void Note(SThreadStack& stack)
{
    stack.noted = true;
    // For the main thread, glibc derives the low end from the stack size limit, not from the part mapped
    // so far: that is how far the stack may grow, and the guard needs nothing more. (With no limit it
    // reaches down to the next mapping, much further than the counted bounds let any parse go.)
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) != 0)
        return;
    void* address = nullptr;
    size_t size = 0;
    const bool known = pthread_attr_getstack(&attributes, &address, &size) == 0;
    pthread_attr_destroy(&attributes);
    if (!known || !address || size == 0)
        return;
    stack.low = static_cast<const char*>(address);
    // A stack smaller than the margin refuses every level: there is no room to promise.
    stack.limit = stack.low + CStackGuard::kMargin;
}
} // namespace

void CStackGuard::NoteThreadStack()
{
    if (!t_stack.noted)
        Note(t_stack);
}

bool CStackGuard::IsExhausted()
{
    SThreadStack& stack = t_stack;
    if (!stack.noted)
        Note(stack);
    // A frame below the thread's stack runs on a stack of someone else's making: no guard there.
    const char* const frame = static_cast<const char*>(__builtin_frame_address(0));
    return frame < stack.limit && frame >= stack.low;
}
} // namespace Orvak::SkinEngine
