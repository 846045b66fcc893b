#pragma once

#include "Orvak/GUI/Mac/NativeClassBuilder.h"
#include "Platform/Foundation/Types.h"
#include "Platform/Runtime/MessageSend.h"

// The messages that the native layer sends from many places, with their selectors interned once.
namespace Orvak::GUI::NativeMessages
{
inline const NativeSelector kFrame = NativeSelector::Register("frame");
inline const NativeSelector kIsFlipped = NativeSelector::Register("isFlipped");
inline const NativeSelector kSetNeedsDisplay = NativeSelector::Register("setNeedsDisplay:");
inline const NativeSelector kSetFrameDisplay = NativeSelector::Register("setFrame:display:");

// The frame of a view, window or screen; zero for nil.
inline NSRect Frame(NativeObject* object)
{
    return Platform::Runtime::Send<NSRect>(object, kFrame);
}

inline bool IsFlipped(NativeObject* view)
{
    return Platform::Runtime::Send<BOOL>(view, kIsFlipped) != NO;
}

inline void MarkForRedraw(NativeObject* view)
{
    Platform::Runtime::Send<void>(view, kSetNeedsDisplay, YES);
}
} // namespace Orvak::GUI::NativeMessages
