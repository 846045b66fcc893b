#pragma once

#include <stddef.h>
#include <stdint.h>

class CPlugInView;
struct SDialogItem;

// The description language of described views: a dialog item whose text starts with "!" names a view
// type and its settings, for instance !Background(('main' plate 3)). A description is scanned into
// tokens held in a small arena of its own.

typedef CPlugInView* (*ViewCreator)();

enum EViewTokenKind : int16_t
{
    kViewTokenMark = 0,      // "!"
    kViewTokenCharacter = 1, // a character literal of 0 or 1 characters
    kViewTokenCode = 2,      // a four-character literal
    kViewTokenAttribute = 3, // an attribute keyword
    kViewTokenViewType = 4,  // a view type word
    kViewTokenFunction = 5,  // a function word
    kViewTokenString = 6,    // a length-prefixed string in the arena
    kViewTokenInteger = 7,
    kViewTokenReal = 8,
    kViewTokenList = 9,      // the list's first token, null for an empty list
};

// The attribute keywords' numbers.
enum EViewAttribute : int32_t
{
    kViewAttributeLeft = 0,
    kViewAttributeRight = 1,
    kViewAttributeTop = 2,
    kViewAttributeBottom = 3,
    kViewAttributeCenter = 4,
    kViewAttributeDefault = 5,
    kViewAttributeReverse = 6,
    kViewAttributeCyclical = 7,
    kViewAttributePlate = 8,
    kViewAttributeNormal = 9,
    kViewAttributeClicked = 10,
    kViewAttributeDisabled = 11,
    kViewAttributeInversePlate = 12,
};

// The function words' numbers.
enum EViewFunction : int32_t
{
    kViewFunctionGetList = 0,
    kViewFunctionGetString = 1,
    kViewFunctionShortVersion = 2,
    kViewFunctionLongVersion = 3,
};

union UViewTokenValue
{
    int32_t number; // character, code, keyword, function, integer
    float real;
    ViewCreator creator;
    const unsigned char* string;
    struct SViewToken* list;
};

struct SViewToken
{
    SViewToken* next;
    int16_t kind;
    UViewTokenValue value;
};

// The state of one parse. Tokens and string bodies come from the arena; nothing outlives the
// description.
struct SViewDescription
{
    static constexpr size_t kArenaSize = 4096;

    SViewDescription() = default;
    SViewDescription(const SViewDescription&) = delete;
    SViewDescription& operator=(const SViewDescription&) = delete;

    // Space from the arena, at an aligned offset. Throws CDAEError -7053 when the arena is used up.
    [[nodiscard]] void* Allocate(size_t size);
    // The next attribute list of a parsed description, for Configure: its first token (null for an
    // empty list). Throws CDAEError -7053 when no list is left.
    [[nodiscard]] const SViewToken* TakeAttributeList();

    const SDialogItem* item = nullptr;
    SViewToken* tokens = nullptr; // the list being scanned
    SViewToken* lastToken = nullptr;
    char closer = 0; // the character that ends the list being scanned; 0 at the top level
    const unsigned char* position = nullptr;
    const unsigned char* end = nullptr;
    alignas(8) unsigned char arena[kArenaSize];
    size_t arenaUsed = 0;
    // After a successful parse: the list token of the next attribute list Configure takes.
    const SViewToken* remainingLists = nullptr;
};
