#pragma once

// Core Foundation's reference-counted objects, as far as the host library uses them.

typedef const void* CFTypeRef;
typedef long CFIndex;

// Adds a reference and answers the object; null is answered unchanged.
CFTypeRef CFRetain(CFTypeRef object);
// Drops a reference; the object is destroyed with its last one. Null is ignored.
void CFRelease(CFTypeRef object);
// The number of references the object holds; 0 for null.
CFIndex CFGetRetainCount(CFTypeRef object);
