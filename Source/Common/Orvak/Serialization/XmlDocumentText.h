#pragma once

#include <cstddef>
#include <functional>
#include <string>

// The steps every reader of an XML document of this system takes before the parser sees the text:
// shared by the readers that parse a document whole and those that parse it item by item.
namespace Orvak::Serialization::XmlDocumentText
{
// The file's text: only a regular file of at most maxSize bytes is read (a folder, a device or a pipe
// is refused at once), line breaks become '\n' and a NUL ends the text. False when it is not read.
bool ReadFile(const char* path, long maxSize, std::string& text);
// The same, with the file reader's reason when it is not read.
bool ReadFile(const char* path, long maxSize, std::string& text, std::string& reason);

// Makes the text what the parser is given: the byte order mark dropped, everything after the first
// element cut off, character references beyond ASCII written out as UTF-8; rootName, when given, takes
// the first element's name, which the parser's root must have. False, for text the parser must never
// see: markup left open, nesting deeper than maxDepth, an element with more than maxAttributes
// attributes, a "&#" in a text or an attribute value that is no whole reference ("&#65;", "&#x41;").
bool Prepare(std::string& text, int maxDepth, int maxAttributes, std::string* rootName = nullptr);

// Calls onChild(start, end) for each element directly inside the first element of a prepared text,
// `end` just past its end tag, in the order they come. False for text Prepare refuses.
bool ForEachChild(const std::string& text, int maxDepth, int maxAttributes,
                  const std::function<void(size_t, size_t)>& onChild);
} // namespace Orvak::Serialization::XmlDocumentText
