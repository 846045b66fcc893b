#pragma once

#include "Orvak/Serialization/CXmlBaseDataObject.h"
#include "Orvak/Serialization/CXmlDocHolder.h"

#include <string>

namespace Orvak::Serialization
{
// A whole XML document as a data stream on its root element, with its text and file forms. Saved
// state, presets and settings go through it in the kNamedElements layout.
//
// A load replaces the document; until a load succeeds again the object has no root and every read
// and write fails. Any root element name is accepted. The declaration and the first element through
// its end tag are read, and whatever follows (the NUL or padding of a host chunk) is ignored.
// Malformed text, text nested deeper than kMaxNestingDepth and an element with more than
// kMaxAttributesPerElement attributes are refused before parsing; what is read costs time linear in
// its size.
class CXmlDataObject : private CXmlDocHolder, public CXmlBaseDataObject
{
public:
    // Deeper text is refused before parsing, so that a crafted file cannot exhaust the stack.
    static constexpr int kMaxNestingDepth = 256;
    // A file larger than this, or one that is not a regular file (a folder, a device, a pipe), is
    // refused before anything is read; the documents of this system stay far below.
    static constexpr long kMaxFileSize = 64L * 1024 * 1024;

    CXmlDataObject(const char* rootName, int layout);
    ~CXmlDataObject() override;

    // Every top-level node on its own line, four blanks of indentation per level. False when the file
    // cannot be written, or when the printed document is longer than maxSize bytes: a caller that
    // reads the file back with a bound never writes one it would refuse, and the file is then left
    // as it was.
    bool SaveToFile(const char* path, long maxSize = kMaxFileSize) const;
    // The same, with why it failed in a few words (the system's for a failed write).
    bool SaveToFile(const char* path, long maxSize, std::string& reason) const;
    // The file's bytes, printed as SaveToFile prints them, for a caller that saves them itself.
    bool SaveToBytes(std::string& bytes, long maxSize, std::string& reason) const;
    // Only a regular file of at most maxSize bytes is read (kMaxFileSize at most).
    bool LoadFromFile(const char* path, long maxSize = kMaxFileSize);
    // The same, with why it failed in a few words: the file reader's, or what is wrong with the text
    // ("its XML is broken at line 3, column 5: ...").
    bool LoadFromFile(const char* path, long maxSize, std::string& reason);
    // The document without line breaks or white space between nodes, as a new[] NUL-terminated text
    // that the caller deletes.
    bool SaveToText(char*& text) const;
    // Reads `length` bytes of the text, or up to its first NUL when length is 0.
    bool LoadFromText(const char* text, int length);
    // The same, with what is wrong with the text when it fails, in a few words.
    bool LoadFromText(const char* text, int length, std::string& reason);
    // Whether a document is loaded and its root element has this name. A load takes any root: readers
    // of one kind of document ask, so that another kind is not taken for theirs.
    [[nodiscard]] bool HasRoot(const char* name) const;

private:
    bool LoadDocument(std::string text, std::string& reason);
};
} // namespace Orvak::Serialization
