#pragma once

#include <cairo.h>

// For the native layer only: a context over a Cairo surface that the caller draws to the screen
// itself, as a window's draw pass. Its memory is not visible (GetContextData answers null).
namespace Platform::Graphics
{
struct Context;

// A context drawing onto the surface (retained while the context lives), of the given size in
// pixels, with the bottom-up user space of every context. Null for a null or failed surface or a
// size below 1.
[[nodiscard]] Context* CreateContextForSurface(cairo_surface_t* surface, int width, int height);
} // namespace Platform::Graphics
