#pragma once

#include "Platform/CoreFoundation/CFBundle.h"

class CProcessGroupInterface;

// The library's process-wide state: the bundle the host loaded and its process group. Set by the entry
// points and changed only on the host's main thread, so it is not locked.
[[nodiscard]] CProcessGroupInterface* GetCurrentProcessGroup();
[[nodiscard]] CFBundleRef GetLibraryBundle();
void SetCurrentProcessGroup(CProcessGroupInterface* group);
void SetLibraryBundle(CFBundleRef bundle);
