/*
 * Turns failed checks into a thrown CDAEError with a fixed host code, so callers need no error
 * branches; ThrowIfError instead passes on the code it is given, with 0 meaning success.
 */
#include "PlugInLibrary/CDAEError.h"

CDAEError::~CDAEError() = default;

void RequireCondition(bool condition)
{
    if (!condition)
        throw CDAEError(kDAEErrConditionFailed);
}

void RequireNonNull(const void* object)
{
    if (object == nullptr)
        throw CDAEError(kDAEErrMissingObject);
}

void RequirePresent(bool present)
{
    if (!present)
        throw CDAEError(kDAEErrMissingObject);
}

void ThrowIfError(int16_t code)
{
    if (code != 0)
        throw CDAEError(code);
}

int32_t RequireIndex(int32_t index, int32_t count)
{
    if (index < 0 || index > count)
        throw CDAEError(kDAEErrIndexOutOfRange);
    return count;
}
