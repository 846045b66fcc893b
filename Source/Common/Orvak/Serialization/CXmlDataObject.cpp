#include "Orvak/Serialization/CXmlDataObject.h"

#include <tinyxml.h>

#include <cstdio>
#include <cstring>
#include <sstream>

namespace Orvak::Serialization
{
namespace
{
bool StartsWith(const std::string& text, size_t at, const char* prefix)
{
    return text.compare(at, std::strlen(prefix), prefix) == 0;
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

// Finds the end of the first element of the text (just past its end tag) by following the markup
// as the parser will, and refuses text nested deeper than the limit. Comments, CDATA sections,
// declarations and other "<!...>", "<?...>" markup are skipped; quoted attribute values may hold any
// character. Where this reading and the parser's could differ, it errs on the side of counting more
// depth, never less.
bool FindFirstElementEnd(const std::string& text, int maxDepth, size_t& end)
{
    const size_t length = text.size();
    int depth = 0;
    size_t i = 0;
    while (i < length)
    {
        if (text[i] != '<')
        {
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
            continue;
        }
        if (i + 1 >= length || !StartsElementName(text[i + 1]))
        {
            // "<?...>", "<!...>" and anything else the parser reads up to the next '>'.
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
        for (; j < length; ++j)
        {
            const char c = text[j];
            if (quote != '\0')
            {
                if (c == quote)
                    quote = '\0';
                continue;
            }
            if (c == '>')
                break;
            if (c == '=')
            {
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
        i = j + 1;
        if (empty)
        {
            if (depth == 0)
            {
                end = i;
                return true;
            }
            continue;
        }
        if (++depth > maxDepth)
            return false;
    }
    return false;
}

// The parser reads files with every line break turned into '\n'.
void NormalizeLineBreaks(std::string& text)
{
    size_t out = 0;
    for (size_t i = 0; i < text.size(); ++i)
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

bool CXmlDataObject::LoadDocument(std::string text)
{
    KeepWhiteSpace();
    TiXmlDocument& document = GetDocument();
    document.Clear();
    document.ClearError();
    SetElement(nullptr);

    if (StartsWith(text, 0, "\xEF\xBB\xBF"))
        text.erase(0, 3);
    size_t end = 0;
    if (!FindFirstElementEnd(text, kMaxNestingDepth, end))
        return false;
    text.resize(end);

    // Bytes are taken as they stand: a stray byte that is not UTF-8 inside a saved text must neither
    // make the parser swallow the markup after it nor make it read past the text.
    document.Parse(text.c_str(), nullptr, TIXML_ENCODING_LEGACY);
    TiXmlElement* root = document.Error() ? nullptr : document.FirstChildElement();
    if (root == nullptr)
    {
        document.Clear();
        return false;
    }
    SetElement(root);
    return true;
}

bool CXmlDataObject::LoadFromText(const char* text, int length)
{
    if (text == nullptr || length < 0)
        return LoadDocument(std::string());
    const size_t size = length == 0 ? std::strlen(text) : strnlen(text, static_cast<size_t>(length));
    return LoadDocument(std::string(text, size));
}

bool CXmlDataObject::LoadFromFile(const char* path)
{
    std::FILE* file = path != nullptr ? std::fopen(path, "rb") : nullptr;
    if (file == nullptr)
        return LoadDocument(std::string());
    std::string text;
    char block[8192];
    size_t read;
    while ((read = std::fread(block, 1, sizeof block, file)) > 0)
        text.append(block, read);
    const bool readFailed = std::ferror(file) != 0;
    std::fclose(file);
    if (readFailed)
        return LoadDocument(std::string());
    NormalizeLineBreaks(text);
    // A NUL ends the document as it ends a text.
    text.resize(strnlen(text.c_str(), text.size()));
    return LoadDocument(std::move(text));
}

bool CXmlDataObject::SaveToFile(const char* path) const
{
    std::FILE* file = path != nullptr ? std::fopen(path, "w") : nullptr;
    if (file == nullptr)
        return false;
    const bool written = GetDocument().SaveFile(file);
    const bool closed = std::fclose(file) == 0;
    return written && closed;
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
