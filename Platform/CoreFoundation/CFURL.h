#pragma once

#include "Platform/CoreFoundation/CFBase.h"

#include <stdint.h>

#include <string>

// Strings and file URLs of the stand-in, as far as the host library uses them.
struct SCFString;
typedef const SCFString* CFStringRef;
struct SCFURL;
typedef const SCFURL* CFURLRef;
typedef const void* CFAllocatorRef;
typedef uint32_t CFStringEncoding;
typedef long CFURLPathStyle;

enum : CFStringEncoding
{
    kCFStringEncodingMacRoman = 0,
};
enum : CFURLPathStyle
{
    kCFURLPOSIXPathStyle = 0,
};

// A file reference: only whether one could be made is of interest here.
struct FSRef
{
    unsigned char hidden[80];
};

// New strings with one reference; null for null text.
CFStringRef CFStringCreateWithPascalString(CFAllocatorRef allocator, const unsigned char* text,
    CFStringEncoding encoding);
CFStringRef CFStringCreateWithCString(CFAllocatorRef allocator, const char* text, CFStringEncoding encoding);
// The string's characters; empty for null.
std::string CFStringGetText(CFStringRef text);

// New file URLs with one reference; null when an argument is null.
CFURLRef CFURLCreateWithFileSystemPath(CFAllocatorRef allocator, CFStringRef path, CFURLPathStyle style,
    unsigned char isFolder);
CFURLRef CFURLCreateCopyDeletingLastPathComponent(CFAllocatorRef allocator, CFURLRef url);
CFURLRef CFURLCreateCopyAppendingPathComponent(CFAllocatorRef allocator, CFURLRef url, CFStringRef component,
    unsigned char isFolder);
// The URL's path without a trailing separator (except for the root); empty for null.
std::string CFURLGetPathText(CFURLRef url);

// True when the URL names a registered bundle or something on disk; the lookup is recorded.
unsigned char CFURLGetFSRef(CFURLRef url, FSRef* reference);
