#include "Orvak/Serialization/CXmlDataObject.h"

#include "Orvak/Serialization/XmlDocumentText.h"
#include "Platform/Runtime/RegularFile.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <sstream>
#include <string_view>

namespace Orvak::Serialization
{
namespace
{
// Asked at every '<' of a document: kept inline, with the prefix's length known.
template <size_t N>
bool StartsWith(const std::string& text, size_t at, const char (&prefix)[N])
{
    return at <= text.size() && text.size() - at >= N - 1 && std::memcmp(text.data() + at, prefix, N - 1) == 0;
}

// Whether the parser takes the character after '<' as the start of an element name.
bool StartsElementName(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || byte == '_' || byte >= 0x7F;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool IsAsciiLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Whether the processing instruction's text between "<?" and its "?>" (`body`) is one that the parser
// reads as it is written: to that "?>". It reads other instructions up to their first '>', and reads
// quoted values in a declaration past a "?>"; a '>' inside, or a declaration that is more than
// names and plain quoted values, would make it see markup where there is none, or miss some.
// Targets that begin with "xml" in any case are reserved: the one allowed is the declaration at the
// start of the document.
bool IsReadableProcessingInstruction(std::string_view body, bool atStart)
{
    if (body.find('>') != std::string_view::npos)
        return false;
    const auto lower = [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); };
    const bool reserved = body.size() >= 3 && lower(body[0]) == 'x' && lower(body[1]) == 'm' && lower(body[2]) == 'l';
    if (!reserved)
        return true;
    if (!atStart || body.substr(0, 3) != "xml" || (body.size() > 3 && !IsBlank(body[3])))
        return false;
    // name="value" pairs, apart by blanks, of the characters a version, an encoding name or "yes"
    // hold.
    size_t i = 3;
    while (true)
    {
        const size_t blanks = i;
        while (i < body.size() && IsBlank(body[i]))
            ++i;
        if (i == body.size())
            return true;
        if (i == blanks)
            return false;
        const size_t name = i;
        while (i < body.size() && IsAsciiLetter(body[i]))
            ++i;
        if (i == name || i + 1 >= body.size() || body[i] != '=' || (body[i + 1] != '"' && body[i + 1] != '\''))
            return false;
        const char quote = body[i + 1];
        i += 2;
        while (i < body.size() && (IsAsciiLetter(body[i]) || (body[i] >= '0' && body[i] <= '9') || body[i] == '.' ||
                                   body[i] == '_' || body[i] == '-'))
            ++i;
        if (i >= body.size() || body[i] != quote)
            return false;
        ++i;
    }
}

// Finds the end of the first element of the text (just past its end tag) by following the markup
// as the parser will, and refuses text nested deeper than the limit or with an element of more
// attributes than its limit. Comments, CDATA sections, processing instructions (refused where the
// parser would read them otherwise than to their "?>"), declarations and other "<!...>" markup are
// skipped; quoted attribute values may hold any character. Where this reading and the parser's could
// differ, it errs on the side of counting more depth, never less. Reports each '&' of the character
// data that the parser reads references in: the texts between tags and the quoted attribute values;
// and, when asked, where each element directly inside the first one starts and ends (just past its
// end tag), and the first element's name.
bool FindFirstElementEnd(const std::string& text, int maxDepth, int maxAttributes, size_t& end,
                         const std::function<void(size_t)>& onAmpersand,
                         const std::function<void(size_t, size_t)>& onChild = nullptr,
                         std::string* firstName = nullptr)
{
    // Where the element now open directly inside the first one starts.
    size_t childStart = 0;
    const size_t length = text.size();
    const size_t firstMarkup = text.find_first_not_of(" \t\n\r");
    int depth = 0;
    size_t i = 0;
    while (i < length)
    {
        if (text[i] != '<')
        {
            if (text[i] == '&')
                onAmpersand(i);
            ++i;
            continue;
        }
        size_t close;
        if (StartsWith(text, i, "<!--"))
        {
            close = text.find("-->", i + 4);
            if (close == std::string::npos)
                return false;
            i = close + 3;
            continue;
        }
        if (StartsWith(text, i, "<![CDATA["))
        {
            close = text.find("]]>", i + 9);
            if (close == std::string::npos)
                return false;
            i = close + 3;
            continue;
        }
        if (StartsWith(text, i, "</"))
        {
            close = text.find('>', i + 2);
            if (close == std::string::npos || depth == 0)
                return false;
            i = close + 1;
            if (--depth == 0)
            {
                end = i;
                return true;
            }
            if (depth == 1 && onChild)
                onChild(childStart, i);
            continue;
        }
        if (StartsWith(text, i, "<?"))
        {
            // A processing instruction ends at its first "?>", whatever quotes it holds.
            close = text.find("?>", i + 2);
            const bool atStart = i == firstMarkup;
            if (close == std::string::npos ||
                !IsReadableProcessingInstruction(std::string_view(text).substr(i + 2, close - i - 2), atStart))
                return false;
            i = close + 2;
            continue;
        }
        if (i + 1 >= length || !StartsElementName(text[i + 1]))
        {
            // "<!...>" and anything else the parser reads up to the next '>'.
            close = text.find('>', i + 1);
            if (close == std::string::npos)
                return false;
            i = close + 1;
            continue;
        }

        // A start tag: up to its '>', with quoted attribute values skipped whole.
        size_t j = i + 1;
        char quote = '\0';
        bool afterEquals = false;
        int attributes = 0;
        for (; j < length; ++j)
        {
            const char c = text[j];
            if (quote != '\0')
            {
                if (c == quote)
                    quote = '\0';
                else if (c == '&')
                    onAmpersand(j);
                continue;
            }
            if (c == '>')
                break;
            if (c == '=')
            {
                // Every '=' outside a value counts, so the count is never below the parser's.
                if (++attributes > maxAttributes)
                    return false;
                afterEquals = true;
                continue;
            }
            if (afterEquals && (c == '"' || c == '\''))
                quote = c;
            if (!IsBlank(c))
                afterEquals = false;
        }
        if (j >= length)
            return false;
        const bool empty = text[j - 1] == '/';
        const size_t start = i;
        if (depth == 0 && firstName != nullptr)
            *firstName = text.substr(start + 1, text.find_first_of(" \t\n\r/>", start + 1) - start - 1);
        i = j + 1;
        if (depth == 1)
            childStart = start;
        if (empty)
        {
            if (depth == 0)
            {
                end = i;
                return true;
            }
            if (depth == 1 && onChild)
                onChild(start, i);
            continue;
        }
        if (++depth > maxDepth)
            return false;
    }
    return false;
}

constexpr uint32_t kBeyondUnicode = 0x110000;
const char* const kReplacementCharacter = "\xEF\xBF\xBD";

int DigitValue(char c, bool hexadecimal)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (hexadecimal && c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (hexadecimal && c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The code point of a numeric character reference ("&#233;" or "&#xE9;") at `at`, and the reference's
// length; false when no such reference starts there. Digits beyond the last code point saturate, and a
// reference without digits names 0, as the parser reads it.
bool ReadNumericReference(const std::string& text, size_t at, uint32_t& codePoint, size_t& length)
{
    if (!StartsWith(text, at, "&#"))
        return false;
    size_t i = at + 2;
    const bool hexadecimal = i < text.size() && text[i] == 'x';
    if (hexadecimal)
        ++i;
    uint32_t value = 0;
    for (int digit; i < text.size() && (digit = DigitValue(text[i], hexadecimal)) >= 0; ++i)
        value = std::min(value * (hexadecimal ? 16 : 10) + static_cast<uint32_t>(digit), kBeyondUnicode);
    if (i >= text.size() || text[i] != ';')
        return false;
    codePoint = value;
    length = i + 1 - at;
    return true;
}

// A "&#" that does not open a whole reference of its own text ("&#" digits ";"). The parser looks for
// the reference's ';' wherever it comes next, across tags and items: it refuses some such texts and
// reads others by swallowing the markup up to that ';'. Either way a reader that parses the document
// item by item would see other texts than one that parses it whole, so such a document is damaged.
bool IsBrokenNumericReference(const std::string& text, size_t at)
{
    uint32_t codePoint = 0;
    size_t length = 0;
    return StartsWith(text, at, "&#") && at + 2 < text.size() && !ReadNumericReference(text, at, codePoint, length);
}

// A code point from U+0080 on.
void AppendUtf8(std::string& out, uint32_t codePoint)
{
    if (codePoint < 0x800)
    {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
    }
    else
    {
        if (codePoint < 0x10000)
        {
            out += static_cast<char>(0xE0 | (codePoint >> 12));
        }
        else
        {
            out += static_cast<char>(0xF0 | (codePoint >> 18));
            out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        }
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    }
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
}

// The parser takes every byte as it stands (see LoadDocument), and so keeps only the low byte of a
// character reference. References beyond ASCII are therefore written out as UTF-8 before it runs;
// those that name no character (NUL, a surrogate, beyond U+10FFFF) become U+FFFD rather than a NUL
// that would cut the text or bytes that are not UTF-8. ASCII references stay for the parser.
// `decoded` holds the text up to `copied`; the reference at `at` and the text before it are added.
void DecodeWideReference(const std::string& text, size_t at, std::string& decoded, size_t& copied)
{
    uint32_t codePoint = 0;
    size_t length = 0;
    if (!ReadNumericReference(text, at, codePoint, length) || (codePoint > 0 && codePoint < 0x80))
        return;
    decoded.append(text, copied, at - copied);
    copied = at + length;
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    if (codePoint > 0 && codePoint < kBeyondUnicode && !surrogate)
        AppendUtf8(decoded, codePoint);
    else
        decoded += kReplacementCharacter;
}

// The parser reads files with every line break turned into '\n'.
void NormalizeLineBreaks(std::string& text)
{
    const size_t first = text.find('\r');
    if (first == std::string::npos)
        return;
    size_t out = first;
    for (size_t i = first; i < text.size(); ++i)
    {
        if (text[i] == '\r')
        {
            text[out++] = '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        }
        else
        {
            text[out++] = text[i];
        }
    }
    text.resize(out);
}
} // namespace

CXmlDataObject::CXmlDataObject(const char* rootName, int layout)
    : CXmlDocHolder(rootName), CXmlBaseDataObject(GetDocument().FirstChildElement(), layout)
{
}

CXmlDataObject::~CXmlDataObject() = default;

bool XmlDocumentText::ReadFile(const char* path, long maxSize, std::string& text)
{
    std::string reason;
    return ReadFile(path, maxSize, text, reason);
}

bool XmlDocumentText::ReadFile(const char* path, long maxSize, std::string& text, std::string& reason)
{
    text.clear();
    // Presets and settings lie where anyone may put anything: a folder, a device that never ends or
    // a pipe that never closes is refused at once.
    if (maxSize < 0)
        return reason = "no file may be read", false;
    if (!Platform::Runtime::ReadRegularFile(path, static_cast<size_t>(maxSize), text, reason))
        return false;
    NormalizeLineBreaks(text);
    // A NUL ends the document as it ends a text.
    text.resize(strnlen(text.c_str(), text.size()));
    return true;
}

bool XmlDocumentText::Prepare(std::string& text, int maxDepth, int maxAttributes, std::string* rootName)
{
    if (StartsWith(text, 0, "\xEF\xBB\xBF"))
        text.erase(0, 3);
    size_t end = 0;
    std::string decoded;
    size_t copied = 0;
    bool broken = false;
    const auto decode = [&](size_t at) {
        broken = broken || IsBrokenNumericReference(text, at);
        DecodeWideReference(text, at, decoded, copied);
    };
    if (!FindFirstElementEnd(text, maxDepth, maxAttributes, end, decode, nullptr, rootName) || broken)
        return false;
    // Most documents hold no reference to write out: they are read where they lie, not copied.
    if (copied == 0)
    {
        text.resize(end);
        return true;
    }
    decoded.append(text, copied, end - copied);
    text.swap(decoded);
    return true;
}

bool XmlDocumentText::ForEachChild(const std::string& text, int maxDepth, int maxAttributes,
                                   const std::function<void(size_t, size_t)>& onChild)
{
    size_t end = 0;
    return FindFirstElementEnd(text, maxDepth, maxAttributes, end, [](size_t) {}, onChild);
}

namespace
{
// The end tag the parser stopped in (it names a place at the tag's start or, when the tag is longer
// than the one it expected, inside it; tabs taken as one column), with its column: its message points
// at the tag. Empty when no end tag starts there on the line.
std::string EndTagAt(const std::string& text, int row, int& column)
{
    constexpr size_t kLongestShown = 64;
    size_t line = 0;
    for (int at = 1; at < row && line != std::string::npos; ++at)
    {
        line = text.find('\n', line);
        line = line == std::string::npos ? line : line + 1;
    }
    if (line == std::string::npos || column < 1 || text.size() - line <= static_cast<size_t>(column - 1))
        return {};
    const size_t named = line + static_cast<size_t>(column - 1);
    const size_t start = text.rfind("</", named);
    const size_t end = start == std::string::npos ? start : text.find('>', start);
    if (start == std::string::npos || start < line || end == std::string::npos || end - start >= kLongestShown ||
        end < named || text.find('\n', start) < end)
        return {};
    column = static_cast<int>(start - line) + 1;
    return text.substr(start, end - start + 1);
}
} // namespace

bool CXmlDataObject::LoadDocument(std::string text, std::string& reason)
{
    KeepWhiteSpace();
    TiXmlDocument& document = GetDocument();
    document.Clear();
    document.ClearError();
    SetElement(nullptr);

    std::string rootName;
    if (text.find_first_not_of(" \t\n\r") == std::string::npos)
        return reason = "it is empty", false;
    if (!XmlDocumentText::Prepare(text, kMaxNestingDepth, kMaxAttributesPerElement, &rootName))
        return reason = "it holds no whole XML document", false;
    // Bytes are taken as they stand: the parser's UTF-8 reading trusts a lead byte's announced length,
    // so a stray byte that is not UTF-8 inside a saved text would make it swallow the markup after it
    // or step past the end of the text.
    document.SetTabSize(1);
    document.Parse(text.c_str(), nullptr, TIXML_ENCODING_LEGACY);
    if (document.Error())
    {
        // Where the text breaks is what its user, who may have edited it, looks for.
        int column = document.ErrorCol();
        const bool endTag = document.ErrorId() == TiXmlBase::TIXML_ERROR_READING_END_TAG;
        const std::string tag = endTag ? EndTagAt(text, document.ErrorRow(), column) : std::string();
        reason = "its XML is broken";
        if (document.ErrorRow() > 0)
            reason += " at line " + std::to_string(document.ErrorRow()) + ", column " + std::to_string(column);
        if (endTag)
            reason += ": the end tag there" + (tag.empty() ? std::string() : ", " + tag + ",") +
                      " is not the one of the element it closes";
        document.Clear();
        return false;
    }
    TiXmlElement* root = document.FirstChildElement();
    // A declaration whose quotes run past a '>' hides the first element from the parser, which then
    // takes one of its children for the root: such a text is damaged, whatever the parser makes of it.
    if (root == nullptr || root->ValueStr() != rootName)
    {
        document.Clear();
        return reason = "its XML is broken", false;
    }
    SetElement(root);
    return true;
}

bool CXmlDataObject::LoadFromText(const char* text, int length)
{
    std::string reason;
    return LoadFromText(text, length, reason);
}

bool CXmlDataObject::LoadFromText(const char* text, int length, std::string& reason)
{
    if (text == nullptr || length < 0)
        return LoadDocument(std::string(), reason);
    const size_t size = length == 0 ? std::strlen(text) : strnlen(text, static_cast<size_t>(length));
    return LoadDocument(std::string(text, size), reason);
}

bool CXmlDataObject::LoadFromFile(const char* path, long maxSize)
{
    std::string reason;
    return LoadFromFile(path, maxSize, reason);
}

bool CXmlDataObject::LoadFromFile(const char* path, long maxSize, std::string& reason)
{
    std::string text;
    if (!XmlDocumentText::ReadFile(path, std::min(maxSize, kMaxFileSize), text, reason))
    {
        std::string ignored;
        (void)LoadDocument(std::string(), ignored);
        return false;
    }
    return LoadDocument(std::move(text), reason);
}

bool CXmlDataObject::HasRoot(const char* name) const
{
    const TiXmlElement* root = GetDocument().FirstChildElement();
    return root != nullptr && name != nullptr && root->ValueStr() == name;
}

bool CXmlDataObject::SaveToFile(const char* path, long maxSize) const
{
    std::string reason;
    return SaveToFile(path, maxSize, reason);
}

bool CXmlDataObject::SaveToFile(const char* path, long maxSize, std::string& reason) const
{
    if (path == nullptr)
        return reason = "no file is named", false;
    std::string bytes;
    // Presets and settings are the user's: a save that fails half way must not cost the old file.
    return SaveToBytes(bytes, maxSize, reason) &&
           Platform::Runtime::WriteRegularFile(path, bytes.data(), bytes.size(), reason);
}

bool CXmlDataObject::SaveToBytes(std::string& bytes, long maxSize, std::string& reason) const
{
    // Printed in memory first, exactly as to the file, so that a document past the bound never
    // replaces the file's bytes.
    char* printed = nullptr;
    size_t size = 0;
    std::FILE* memory = open_memstream(&printed, &size);
    if (memory == nullptr)
        return reason = "the document cannot be printed", false;
    const bool whole = GetDocument().SaveFile(memory);
    const bool flushed = std::fclose(memory) == 0;
    const std::unique_ptr<char, void (*)(void*)> owned(printed, &std::free);
    if (!whole || !flushed)
        return reason = "the document cannot be printed", false;
    if (size > static_cast<size_t>(std::max(maxSize, 0L)))
        return reason = "the document's " + std::to_string(size) + " bytes are more than the " +
                        std::to_string(std::max(maxSize, 0L)) + " it may hold",
               false;
    bytes.assign(printed, size);
    return true;
}

bool CXmlDataObject::SaveToText(char*& text) const
{
    std::ostringstream stream;
    stream << GetDocument();
    if (stream.fail())
        return false;
    const std::string printed = stream.str();
    char* copy = new char[printed.size() + 1];
    std::memcpy(copy, printed.c_str(), printed.size() + 1);
    text = copy;
    return true;
}
} // namespace Orvak::Serialization
