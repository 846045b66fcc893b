/*
 * Tells what a file holds from its opening bytes, whatever its name. ReadFileStart fetches those
 * bytes and KindOfFileStart judges them: fixed marks are compared first, and only then is the text
 * scanned as XML for its first element.
 */
#include "Host/HostFileKinds.h"

#include "Host/HostFileRead.h"

#include <algorithm>

namespace Host
{
namespace
{
// The name of the first element of XML text, past a byte order mark, blanks, the declaration,
// processing instructions and comments; empty when the text starts otherwise.
std::string_view FirstElementName(std::string_view text)
{
    // compare() clips to the text's length, so a text shorter than the mark simply differs from
    // it.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        text.remove_prefix(3);
    constexpr std::string_view kBlanks = " \t\r\n";
    for (;;)
    {
        const size_t start = text.find_first_not_of(kBlanks);
        if (start == std::string_view::npos)
            return {};
        text.remove_prefix(start);
        const bool instruction = text.compare(0, 2, "<?") == 0;
        if (!instruction && text.compare(0, 4, "<!--") != 0)
            break;
        // A declaration or comment that does not close within the text gives no name, so a
        // document whose opening comment outruns the bytes read counts as Other.
        const size_t end = text.find(instruction ? "?>" : "-->");
        if (end == std::string_view::npos)
            return {};
        text.remove_prefix(end + (instruction ? 2 : 3));
    }
    if (text.empty() || text[0] != '<')
        return {};
    text.remove_prefix(1);
    // For "<Preset name=" the name stops at the blank and is "Preset"; without a delimiter it is
    // all that is left.
    return text.substr(0, text.find_first_of(" \t\r\n/>"));
}
} // namespace

EFileKind KindOfFileStart(std::string_view head)
{
    if (head.empty())
        return EFileKind::Empty;
    if (head.compare(0, kBundleStateMark.size(), kBundleStateMark) == 0)
        return EFileKind::BundleState;
    if (head.compare(0, 8, "\x89PNG\r\n\x1A\n") == 0)
        return EFileKind::Png;
    if (FirstElementName(head) == "Preset")
        return EFileKind::DirectState;
    return EFileKind::Other;
}

bool ReadFileStart(const std::string& path, std::string& head, std::string& reason)
{
    CRegularFileReader file;
    if (!file.Open(path.c_str(), Platform::Runtime::kAnyRegularFileSize, reason))
        return false;
    // A file shorter than kFileStartBytes is read whole. An empty one gives an empty head and
    // succeeds, which KindOfFileStart then calls Empty.
    head.assign(std::min(file.GetSize(), kFileStartBytes), '\0');
    return file.Read(head.data(), head.size(), reason);
}
} // namespace Host
