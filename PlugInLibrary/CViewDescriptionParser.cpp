/*
 * Turns a dialog item's text into a linked list of tokens and checks that it has the shape of a
 * view description. Parse resets the description, calls ScanToken until it answers false, replaces
 * function words by strings from the plug-in's resources and then tests the order of the tokens.
 * The scan position, the current list and its closer live in SViewDescription, and ScanList swaps
 * the list and closer while it recurses. A CDAEError thrown on the way drops the tokens, and Parse
 * answers false.
 */
#include "PlugInLibrary/CViewDescriptionParser.h"

#include "PlugInLibrary/CDAEError.h"
#include "PlugInLibrary/CPlugInView.h"
#include "PlugInLibrary/DialogItem.h"
#include "PlugInLibrary/ViewTypes.h"
#include "Platform/Carbon/MemoryManager.h"
#include "Platform/Carbon/ResourceManager.h"
#include "Platform/Carbon/ResourceStrings.h"

#include <cstring>

namespace
{
constexpr ResType kVersionType = 0x76657273; // 'vers'
constexpr int16_t kVersionID = 1;
// The fixed version fields take the first 6 bytes; the length-prefixed short version starts here
// and the long one follows it.
constexpr size_t kShortVersionOffset = 6;
// Strings from resources are scanned as if quoted in the text; longer ones are refused.
constexpr size_t kMaxResourceString = 253;
constexpr size_t kMaxCharacterLiteral = 4;

// A comma counts as blank space, so (1,2) and (1 2) give the same tokens.
bool IsSeparator(unsigned char c)
{
    return c == '\t' || c == '\n' || c == '\r' || c == ' ' || c == ',';
}

bool IsLetter(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

int HexDigit(unsigned char c)
{
    if (IsDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// 0 stands for the end of the text, so a zero byte in the data ends the scan as well.
unsigned char Peek(const SViewDescription& d)
{
    return d.position < d.end ? *d.position : 0;
}

void SkipSeparators(SViewDescription& d)
{
    while (d.position < d.end && IsSeparator(*d.position))
        ++d.position;
}

SViewToken* Append(SViewDescription& d, int16_t kind)
{
    auto* token = static_cast<SViewToken*>(d.Allocate(sizeof(SViewToken)));
    token->next = nullptr;
    token->kind = kind;
    token->value.number = 0;
    if (d.lastToken != nullptr)
        d.lastToken->next = token;
    else
        d.tokens = token;
    d.lastToken = token;
    return token;
}

// The character an escape stands for; -1 for one the language does not have.
int Escaped(unsigned char c)
{
    switch (c)
    {
    case '\'': return '\'';
    case '\\': return '\\';
    case 'a': return '\a';
    case 'b': return '\b';
    case 'f': return '\f';
    case 'n': return '\n';
    case 'r': return '\r';
    case 't': return '\t';
    case 'v': return '\v';
    default: return -1;
    }
}

void ScanWord(SViewDescription& d, bool& appended)
{
    const unsigned char* start = d.position;
    while (d.position < d.end && (IsLetter(*d.position) || IsDigit(*d.position)))
        ++d.position;
    // An unknown word is consumed but adds no token. ScanToken then answers false, which ends the
    // current loop, and ScanList or Parse goes by the character that follows.
    const SViewWord* word = FindViewWord(start, static_cast<size_t>(d.position - start));
    appended = word != nullptr;
    if (word != nullptr)
        Append(d, word->kind)->value = word->value;
}

// Integers wrap modulo 2^32, as unsigned arithmetic, so that no digit string overflows.
void ScanNumber(SViewDescription& d)
{
    bool negative = false;
    if (Peek(d) == '-')
    {
        negative = true;
        ++d.position;
        // Separators may stand between the sign and the digits, so - 5 is read as -5.
        SkipSeparators(d);
        RequireCondition(IsDigit(Peek(d)) || Peek(d) == '.');
    }
    uint32_t integer = 0;
    if (Peek(d) == '0' && d.end - d.position >= 2 && d.position[1] == 'x')
    {
        d.position += 2;
        for (int digit; (digit = HexDigit(Peek(d))) >= 0; ++d.position)
            integer = integer * 16u + static_cast<uint32_t>(digit);
    }
    else
    {
        while (IsDigit(Peek(d)))
            integer = integer * 10u + static_cast<uint32_t>(*d.position++ - '0');
        if (Peek(d) == '.')
        {
            ++d.position;
            double real = integer;
            double weight = 0.1;
            // 2.25 becomes 2 + 2 * 0.1 + 5 * 0.01. A leading point works too, with 0 as the
            // integer part.
            for (; IsDigit(Peek(d)); ++d.position, weight /= 10)
                real += (*d.position - '0') * weight;
            auto value = static_cast<float>(real);
            Append(d, kViewTokenReal)->value.real = negative ? -value : value;
            return;
        }
    }
    // Negating as unsigned turns 5 into 0xFFFFFFFB, whose bytes are then copied into the signed
    // value as -5.
    if (negative)
        integer = 0u - integer;
    int32_t value;
    std::memcpy(&value, &integer, sizeof value);
    Append(d, kViewTokenInteger)->value.number = value;
}

// Scans a bracketed list into one token: the outer list is set aside, ScanToken fills a fresh one,
// and the outer list comes back before the result is appended to it. [1 2] thus adds a single list
// token that points to 1, which links to 2.
bool ScanList(SViewDescription& d)
{
    const char closer = *d.position++ == '(' ? ')' : ']';
    SViewToken* const outerTokens = d.tokens;
    SViewToken* const outerLast = d.lastToken;
    const char outerCloser = d.closer;
    d.tokens = nullptr;
    d.lastToken = nullptr;
    d.closer = closer;
    auto restore = [&] {
        SViewToken* inner = d.tokens;
        d.tokens = outerTokens;
        d.lastToken = outerLast;
        d.closer = outerCloser;
        return inner;
    };
    try
    {
        while (CViewDescriptionParser::ScanToken(d))
        {
        }
    }
    catch (...)
    {
        restore();
        throw;
    }
    // The loop also stops at characters that start no token, so the closer is checked: (1 2] stops
    // at the ] and is refused.
    const bool closed = Peek(d) == static_cast<unsigned char>(closer);
    SViewToken* inner = restore();
    if (!closed)
        return false;
    ++d.position;
    Append(d, kViewTokenList)->value.list = inner;
    return true;
}

void ScanCharacterLiteral(SViewDescription& d)
{
    ++d.position;
    unsigned char characters[kMaxCharacterLiteral];
    size_t count = 0;
    for (;;)
    {
        RequireCondition(d.position < d.end);
        unsigned char c = *d.position++;
        if (c == '\'')
            break;
        if (c == '\\')
        {
            RequireCondition(d.position < d.end);
            const int escaped = Escaped(*d.position++);
            RequireCondition(escaped >= 0);
            c = static_cast<unsigned char>(escaped);
        }
        RequireCondition(count < kMaxCharacterLiteral);
        characters[count++] = c;
    }
    // One character or none makes a character token and four make a code; two or three are
    // refused.
    RequireCondition(count <= 1 || count == kMaxCharacterLiteral);
    if (count <= 1)
    {
        Append(d, kViewTokenCharacter)->value.number = count == 0 ? 0 : characters[0];
        return;
    }
    // The first character goes into the top byte, so 'text' gives 0x74657874.
    const uint32_t code = uint32_t{characters[0]} << 24 | uint32_t{characters[1]} << 16 |
                          uint32_t{characters[2]} << 8 | characters[3];
    int32_t value;
    std::memcpy(&value, &code, sizeof value);
    Append(d, kViewTokenCode)->value.number = value;
}

// Scans a text from the resources as the body of a quoted string and turns the token into it.
void ReplaceWithQuotedText(SViewDescription& d, SViewToken* token, const unsigned char* text)
{
    const size_t length = text[0];
    RequireCondition(length <= kMaxResourceString);
    unsigned char quoted[kMaxResourceString + 2];
    std::memcpy(quoted, text + 1, length);
    quoted[length] = '"';
    const unsigned char* savedPosition = d.position;
    const unsigned char* savedEnd = d.end;
    // The scan is pointed at the local buffer for one ReadQuoted call, which copies the string out
    // of it. The old position must come back on a throw too, or the description would point into a
    // buffer that is gone.
    d.position = quoted;
    d.end = quoted + length + 1;
    const unsigned char* string = nullptr;
    try
    {
        string = CViewDescriptionParser::ReadQuoted(d, '"');
    }
    catch (...)
    {
        d.position = savedPosition;
        d.end = savedEnd;
        throw;
    }
    d.position = savedPosition;
    d.end = savedEnd;
    token->kind = kViewTokenString;
    token->value.string = string;
}

// Copies the length-prefixed string at `offset` of the block when it lies wholly inside; else empty.
void CopyStringWithin(const uint8_t* bytes, size_t size, size_t offset, Str255 out)
{
    out[0] = 0;
    // The first test keeps size - offset - 1 from wrapping. In a block of 20 bytes, offset 6
    // allows a length byte of up to 13.
    if (offset >= size || bytes[offset] > size - offset - 1)
        return;
    std::memcpy(out, bytes + offset, 1u + bytes[offset]);
}

// Runs the read inside the plug-in's resource file, which is made current for it and restored after.
template <class Read>
void WithPlugInResources(Read read)
{
    const int16_t previous = CPlugInView::UseResourceFile();
    try
    {
        read();
    }
    catch (...)
    {
        CPlugInView::RestoreResourceFile(previous);
        throw;
    }
    CPlugInView::RestoreResourceFile(previous);
}
} // namespace

// False means that no token was added: the text or the current list ended, or something unreadable
// came. The callers look at the next character to tell which.
bool CViewDescriptionParser::ScanToken(SViewDescription& d)
{
    SkipSeparators(d);
    const unsigned char c = Peek(d);
    if (c == 0 || (d.closer != 0 && c == static_cast<unsigned char>(d.closer)))
        return false;
    if (IsLetter(c))
    {
        bool appended = false;
        ScanWord(d, appended);
        return appended;
    }
    if (IsDigit(c) || c == '.' || c == '-')
    {
        ScanNumber(d);
        return true;
    }
    switch (c)
    {
    case '(':
    case '[':
        return ScanList(d);
    case '\'':
        ScanCharacterLiteral(d);
        return true;
    case '"':
    {
        ++d.position;
        const unsigned char* string = ReadQuoted(d, '"');
        Append(d, kViewTokenString)->value.string = string;
        return true;
    }
    case '!':
        ++d.position;
        Append(d, kViewTokenMark);
        return true;
    default:
        return false;
    }
}

// Starts just past the opening quote and returns a length-prefixed copy: a body of ab is stored as
// 2, a, b. A text that ends before the closer, an unknown escape or more than 255 characters is
// refused; the length has to fit one byte.
const unsigned char* CViewDescriptionParser::ReadQuoted(SViewDescription& d, char closer)
{
    unsigned char body[256];
    size_t length = 0;
    for (;;)
    {
        const unsigned char c = Peek(d);
        RequireCondition(c != 0);
        ++d.position;
        if (c == static_cast<unsigned char>(closer))
            break;
        unsigned char stored = c;
        if (c == '\\')
        {
            const int escaped = Escaped(Peek(d));
            RequireCondition(escaped >= 0);
            ++d.position;
            stored = static_cast<unsigned char>(escaped);
        }
        RequireCondition(length < 255);
        body[1 + length++] = stored;
    }
    body[0] = static_cast<unsigned char>(length);
    auto* string = static_cast<unsigned char*>(d.Allocate(length + 1));
    std::memcpy(string, body, length + 1);
    return string;
}

// Function words become strings in place, and ExpandString unlinks its argument list, so the step
// to token->next goes on after the arguments.
void CViewDescriptionParser::ExpandLists(SViewDescription& d, SViewToken* list)
{
    for (SViewToken* token = list; token != nullptr; token = token->next)
    {
        if (token->kind == kViewTokenList)
        {
            ExpandLists(d, token->value.list);
            continue;
        }
        if (token->kind != kViewTokenFunction)
            continue;
        switch (token->value.number)
        {
        case kViewFunctionGetString:
            ExpandString(d, token);
            break;
        case kViewFunctionShortVersion:
        case kViewFunctionLongVersion:
            ExpandVersion(d, token);
            break;
        default:
            RequireCondition(false);
        }
    }
}

// Expects a list that begins with two integers, a string list ID and an index counted from 1:
// (128, 3) names the third string of list 128. Integers beyond 16 bits skip the lookup and give an
// empty string.
void CViewDescriptionParser::ExpandString(SViewDescription& d, SViewToken* word)
{
    const SViewToken* arguments = word->next;
    RequireCondition(arguments != nullptr && arguments->kind == kViewTokenList);
    const SViewToken* id = arguments->value.list;
    RequireCondition(id != nullptr && id->kind == kViewTokenInteger);
    const SViewToken* index = id->next;
    RequireCondition(index != nullptr && index->kind == kViewTokenInteger);

    Str255 text;
    text[0] = 0;
    // Numbers outside 16 bits name no list or string.
    const bool inRange = id->value.number == static_cast<int16_t>(id->value.number) &&
                         index->value.number == static_cast<int16_t>(index->value.number);
    if (inRange)
    {
        WithPlugInResources([&] {
            GetIndString(text, static_cast<int16_t>(id->value.number), static_cast<int16_t>(index->value.number));
        });
    }
    word->next = arguments->next;
    ReplaceWithQuotedText(d, word, text);
}

void CViewDescriptionParser::ExpandVersion(SViewDescription& d, SViewToken* word)
{
    Str255 text;
    text[0] = 0;
    WithPlugInResources([&] {
        Handle version = Get1Resource(kVersionType, kVersionID);
        if (version == nullptr)
            return;
        // This pointer holds only while the block does not move, so the string is copied out
        // before anything else is done.
        const auto* bytes = reinterpret_cast<const uint8_t*>(*version);
        const auto size = static_cast<size_t>(GetHandleSize(version));
        if (size <= kShortVersionOffset)
            return;
        // The long version follows the short one; a short one that runs past the block leaves none.
        const size_t offset = word->value.number == kViewFunctionShortVersion
                                  ? kShortVersionOffset
                                  : kShortVersionOffset + 1 + bytes[kShortVersionOffset];
        // A short version of 3 characters puts the long one at 6 + 1 + 3 = 10.
        CopyStringWithin(bytes, size, offset, text);
    });
    ReplaceWithQuotedText(d, word, text);
}

bool CViewDescriptionParser::Parse(SViewDescription& d)
{
    const SDialogItem* item = d.item;
    d.position = item != nullptr ? item->data : nullptr;
    d.end = item != nullptr && item->data != nullptr ? item->data + item->dataLength : nullptr;
    // Resetting the arena gives up the tokens and strings of an earlier parse, so nothing may
    // still rely on them.
    d.arenaUsed = 0;
    d.tokens = nullptr;
    d.lastToken = nullptr;
    d.closer = 0;
    d.remainingLists = nullptr;
    try
    {
        while (ScanToken(d))
        {
        }
        // A character left over means that the scan stopped early, and the tokens read so far are
        // dropped.
        if (Peek(d) != 0)
            d.tokens = nullptr;
        ExpandLists(d, d.tokens);
    }
    catch (const CDAEError&)
    {
        d.tokens = nullptr;
    }
    // The last token may be an argument list that ExpandString unlinked, so the tail pointer is
    // not kept.
    d.lastToken = nullptr;

    // The accepted shape is a mark, a view type and one final list that is not empty and holds
    // nothing but lists, as in ! type ((...) (...)).
    const SViewToken* mark = d.tokens;
    if (mark == nullptr || mark->kind != kViewTokenMark)
        return false;
    const SViewToken* type = mark->next;
    if (type == nullptr || type->kind != kViewTokenViewType)
        return false;
    const SViewToken* lists = type->next;
    if (lists == nullptr || lists->kind != kViewTokenList || lists->next != nullptr || lists->value.list == nullptr)
        return false;
    for (const SViewToken* list = lists->value.list; list != nullptr; list = list->next)
    {
        if (list->kind != kViewTokenList)
            return false;
    }
    // Set once all checks have passed; on a false answer it stays null from the reset above.
    d.remainingLists = lists->value.list;
    return true;
}
