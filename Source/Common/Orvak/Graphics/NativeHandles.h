#pragma once

#include "Platform/Graphics/Font.h"

// The platform's graphics objects as the system names them. All are counted platform objects.
namespace Platform::Graphics
{
struct Context;
struct Image;
} // namespace Platform::Graphics

namespace Orvak::Graphics
{
using NativeContext = Platform::Graphics::Context*;
using NativeImage = Platform::Graphics::Image*;
using NativeFont = Platform::Graphics::Font*;
} // namespace Orvak::Graphics
