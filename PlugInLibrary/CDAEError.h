#pragma once

#include <stdint.h>

// Host error codes answered by the host library; every code is a negative 16-bit number.
enum : int32_t
{
    kDAEErrNotSupported = -7000,
    kDAEErrNoProcessGroup = -7003,
    kDAEErrMissingObject = -7053,
    kDAEErrHostCannotServe = -7060,
    kDAEErrNoCriticalSection = -7075,
    kDAEErrNoCompatibleType = -7055,
    kDAEErrIndexOutOfRange = -7103,
    kDAEErrNoStemFormats = -7110,
    kDAEErrNoProcessType = -7125,
    kDAEErrNoProcess = -7126,
    kDAEErrCannotSetInputs = -7152,
    kDAEErrCannotSetOutputs = -7153,
    kDAEErrNoChunk = -7157,
    kDAEErrNoHostCallback = -7175,
    kDAEErrNoRequestMemory = -7176,
    kDAEErrBadControlIndex = -7300,
    kDAEErrNoAutoTimeRamp = -7304,
    kDAEErrConditionFailed = -7400,
    kDAEErrUnexpected = -7401,
    kDAEErrOutOfMemory = -9006,
    kDAEErrNoRoutine = -9007,
    kDAEErrNullArgument = -9013,
};

// The host library's exception: a host error code. Thrown by value, caught by reference; every entry
// point from the host turns it into its code.
class CDAEError
{
public:
    // The code is kept as the host sees it: its low 16 bits, sign-extended.
    explicit CDAEError(int32_t code)
        : m_code(static_cast<int16_t>(code))
    {
    }
    virtual ~CDAEError();

    [[nodiscard]] int32_t GetCode() const { return m_code; }

private:
    int32_t m_code;
};

// Checks that throw CDAEError.
void RequireCondition(bool condition);           // -7400 when false
void RequireNonNull(const void* object);         // -7053 when null
void RequirePresent(bool present);               // -7053 when false
void ThrowIfError(int16_t code);                 // the code when not 0
// -7103 when the index is negative or above the count. An index equal to the count passes, so it is
// good for an insert position, not for reading an element. Answers the count.
int32_t RequireIndex(int32_t index, int32_t count);
