#pragma once

// The plain records and scalar types of the platform's toolbox, as the host library and the host
// exchange them. Only what callers use is here.

#include <stdint.h>

typedef int16_t OSErr;
typedef int32_t OSStatus;
typedef uint32_t OSType;
typedef OSType ResType;
typedef long Size;
typedef unsigned char Boolean;
typedef char* Ptr;
typedef Ptr* Handle;

// Length-prefixed text: a length byte and up to 255 characters.
typedef unsigned char Str255[256];
typedef unsigned char Str63[64];
typedef unsigned char* StringPtr;
typedef const unsigned char* ConstStringPtr;
typedef const unsigned char* ConstStr255Param;

struct Point
{
    int16_t v;
    int16_t h;
};

struct Rect
{
    int16_t top;
    int16_t left;
    int16_t bottom;
    int16_t right;
};

typedef uint16_t EventKind;
typedef uint16_t EventMask;
typedef uint16_t EventModifiers;

struct EventRecord
{
    EventKind what;
    uint32_t message;
    uint32_t when;
    Point where;
    EventModifiers modifiers;
};

enum : EventModifiers
{
    cmdKey = 0x0100,
    shiftKey = 0x0200,
    optionKey = 0x0800,
};

// A drawing port; its contents belong to the drawing stand-in.
struct GrafPort;
typedef GrafPort* GrafPtr;

// The keyboard map: one bit per key code, key code k in bit (k % 8) of byte k / 8.
typedef unsigned char KeyMapByteArray[16];

enum : OSErr
{
    noErr = 0,
    paramErr = -50,
    memFullErr = -108,
    nilHandleErr = -109,
    memLockedErr = -117,
    resNotFound = -192,
    resFNotFound = -193,
    mapReadErr = -199,
};
