#pragma once

#include "PlugInLibrary/CDAEError.h"

#include <stdint.h>

// Nothing thrown may cross a component-object interface into the host: its operations answer what
// was thrown as a host code instead.

// The code of the exception being handled: a CDAEError's own, -7401 for anything else. Only inside a
// catch block.
[[nodiscard]] inline int32_t CodeOfCurrentException()
{
    try
    {
        throw;
    }
    catch (const CDAEError& error)
    {
        return error.GetCode();
    }
    catch (...)
    {
        return kDAEErrUnexpected;
    }
}

// The call's answer, or the code of what it threw.
template <typename Call>
int32_t AnswerWithHostCode(Call call)
{
    try
    {
        return call();
    }
    catch (...)
    {
        return CodeOfCurrentException();
    }
}

// The call's answer, or -7401 whatever it threw.
template <typename Call>
int32_t AnswerUnexpectedOnThrow(Call call)
{
    try
    {
        return call();
    }
    catch (...)
    {
        return kDAEErrUnexpected;
    }
}
