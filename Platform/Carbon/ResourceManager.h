#pragma once

#include "Platform/Carbon/MacTypes.h"
#include "Platform/CoreFoundation/CFBundle.h"

#include <stdint.h>

#include <string>
#include <vector>

// Resources: typed, numbered and named blocks read from resource files. Open files form a chain; the
// current file is the one that the Get1 calls search. A resource read is a Memory Manager handle that
// stays loaded (the same handle answers the next request) until it is released or detached, or its
// file closes. File 0 is the system's own file, which holds nothing.
//
// A resource file is a format of our own, little-endian: the 8 bytes "ORVKRSRC", a 32-bit count, then
// per resource its 32-bit type, 16-bit id, a length byte and that many name bytes, a 32-bit data
// length and the data. A file that breaks off or claims more than it holds does not open.

int16_t CurResFile();
// Makes the file current; a number that names no open file answers resFNotFound.
void UseResFile(int16_t file);
// The result of the last Resource Manager call: noErr, resNotFound, resFNotFound or mapReadErr.
OSErr ResError();

// In the current file only; null and resNotFound when there is none. Names match without regard to
// the case of ASCII letters.
[[nodiscard]] Handle Get1Resource(ResType type, int16_t id);
[[nodiscard]] Handle Get1NamedResource(ResType type, ConstStr255Param name);
[[nodiscard]] int16_t Count1Resources(ResType type);
// The index counts from 1 in the order of the file.
[[nodiscard]] Handle Get1IndResource(ResType type, int16_t index);
// The id, type and length-prefixed name of a loaded resource; each out argument may be null.
void GetResInfo(Handle resource, int16_t* id, ResType* type, unsigned char* name);
// The handle becomes the caller's: the Resource Manager forgets it.
void DetachResource(Handle resource);
// Reads a resource's data in; resources stay loaded here, so this only checks that the handle is a
// resource (resNotFound otherwise).
void LoadResource(Handle resource);
// Disposes of the handle and forgets it.
void ReleaseResource(Handle resource);
void CloseResFile(int16_t file);

// The bundle's own resource file ("Contents/Resources/Resources.rsrc" in its folder) opened into the
// chain: its reference number, above 0. A bundle without a file gets an empty map; -1 for no bundle
// or a file that cannot be read.
int16_t CFBundleOpenBundleResourceMap(CFBundleRef bundle);
void CFBundleCloseBundleResourceMap(CFBundleRef bundle, int16_t file);

namespace Platform::Carbon
{
struct SResource
{
    ResType type = 0;
    int16_t id = 0;
    std::string name;
    std::vector<uint8_t> data;
};

// Writes a resource file; false when it cannot be written.
bool WriteResourceFile(const std::string& path, const std::vector<SResource>& resources);
// The path of a bundle's resource file under its folder.
[[nodiscard]] std::string GetBundleResourcePath(const std::string& bundleFolder);
// Opens a resource file into the chain and makes it current: its number, or -1.
int16_t OpenResourceFile(const std::string& path);
// Makes the next `count` bundle map opens fail (-1).
void FailNextResourceMapOpens(int count);
// The bundle maps opened and not yet closed.
[[nodiscard]] int CountOpenResourceMaps();
// The resources read from files so far (for tests of caching).
[[nodiscard]] int CountResourceReads();
} // namespace Platform::Carbon
