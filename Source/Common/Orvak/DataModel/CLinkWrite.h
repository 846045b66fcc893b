#pragma once

namespace Orvak::DataModel
{
// Stands while a link (or a connection, or a glide) writes what it follows into its targets, on the
// calling thread. What a link writes is derived from its sources, asked for by no one: the owner of a
// value that tells what the user asked for from what links derived asks whether a change comes from one.
class CLinkWrite
{
public:
    CLinkWrite();
    ~CLinkWrite();
    CLinkWrite(const CLinkWrite&) = delete;
    CLinkWrite& operator=(const CLinkWrite&) = delete;

    // Whether a link writes on the calling thread, at any depth of what its write sets off.
    [[nodiscard]] static bool IsUnderWay();
};
} // namespace Orvak::DataModel
