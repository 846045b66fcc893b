#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>

// A program that writes files at the end of its work must never write over one it read: its user
// named it by mistake, or a file it read names it (a skin's picture). The files are read by many
// hands, the program's own and those of a bundle it loaded, all through this platform; so the
// platform keeps the list. While a log lives, every regular file the process opens for reading is
// noted in it by the file it is (its device and file number, whatever path led to it), with the path
// it was first opened by.
namespace Platform::Runtime
{
class CReadFileLog
{
public:
    // Notes the files read from now on, until it goes.
    CReadFileLog();
    ~CReadFileLog();
    CReadFileLog(const CReadFileLog&) = delete;
    CReadFileLog& operator=(const CReadFileLog&) = delete;

    // The path a file of this device and number was first read by; false when none was read.
    bool Find(uint64_t device, uint64_t inode, std::string& path) const;

    // A regular file opened for reading, noted in every live log. CRegularFileReader notes each file
    // it opens; a reader that opens files otherwise (a library that takes a path) notes them itself.
    static void Note(uint64_t device, uint64_t inode, const char* path);
    // The same for a file a library opened by its path: the regular file the path names now.
    static void Note(const char* path);

private:
    std::map<std::pair<uint64_t, uint64_t>, std::string> m_files;
};
} // namespace Platform::Runtime
