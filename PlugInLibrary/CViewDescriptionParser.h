#pragma once

#include "PlugInLibrary/ViewDescription.h"

// Reads a description: "!" viewType "(" attributeList { attributeList } ")", square brackets allowed for
// any list. Tokens are separated by tab, line feed, carriage return, blank or comma. Function words are
// replaced by the strings they stand for, read from the plug-in's resources.
class CViewDescriptionParser
{
public:
    // Scans the text of the description's item. True for a valid description, whose attribute lists
    // are then ready for Configure; otherwise the token list is dropped.
    static bool Parse(SViewDescription& description);

    // Appends the next token to the current list; false when the list, the text or the scan ends.
    // Throws CDAEError -7400 for malformed input, -7053 when the arena is used up.
    static bool ScanToken(SViewDescription& description);
    // Reads characters with escapes up to the closing character (the read position is just past the
    // opening one) into a length-prefixed string of the arena; the closer is required.
    static const unsigned char* ReadQuoted(SViewDescription& description, char closer);
    // Replaces function words at any depth of the list.
    static void ExpandLists(SViewDescription& description, SViewToken* list);
    static void ExpandString(SViewDescription& description, SViewToken* word);
    static void ExpandVersion(SViewDescription& description, SViewToken* word);
};
