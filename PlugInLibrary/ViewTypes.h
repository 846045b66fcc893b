#pragma once

#include "PlugInLibrary/ViewDescription.h"

#include <stddef.h>

// The word table of the description language: view types with the creator of their class, attribute
// keywords and function words. Filled once as the library loads and emptied as it unloads; read on the
// host's main thread only.

struct SViewWord
{
    int16_t kind; // kViewTokenViewType, kViewTokenAttribute or kViewTokenFunction
    UViewTokenValue value;
};

// View types, then attribute keywords, then function words. Answers true.
bool RegisterViewTypes();
void UnregisterViewTypes();
// Registering a word again replaces its entry.
void RegisterViewWord(const char* word, int16_t kind, UViewTokenValue value);
// Null for a word the table does not hold (words are case-sensitive).
[[nodiscard]] const SViewWord* FindViewWord(const unsigned char* word, size_t length);

// The view a dialog item describes, created, enabled unless the item is disabled, given the item's
// rectangle and configured; the caller adds it to its owner and builds it. With an invalid description
// or a failed configuration, made is false and the answer null: the caller shows the standard item.
[[nodiscard]] CPlugInView* CreateViewFromItem(const SDialogItem* item, bool* made);
