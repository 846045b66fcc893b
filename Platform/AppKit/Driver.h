#pragma once

#include "Platform/AppKit/Backend/Backend.h"

#include <functional>
#include <vector>

// What tests and the stand-in host use to play the user: scripted answers to modal questions,
// records of what was asked, and (with the Headless back end) the screens and the pointer.
namespace Platform::AppKit::Driver
{
// Answers every alert from now on, before any back end shows one; null lets the back end answer.
using AlertResponder = std::function<int(const SAlertRequest&)>;
void SetAlertResponder(AlertResponder responder);

// The alerts run so far, oldest first.
[[nodiscard]] const std::vector<SAlertRequest>& Alerts();

// Forgets the records and the responders.
void Reset();

// The cursor shape last set.
[[nodiscard]] ECursorShape CurrentCursor();

// Headless only (ignored otherwise): replaces the screens (an empty list changes nothing), and
// moves the pointer.
void SetScreens(std::vector<SScreen> screens);
void SetPointer(SPixelPoint where);
} // namespace Platform::AppKit::Driver
