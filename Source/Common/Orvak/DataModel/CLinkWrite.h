#pragma once

namespace Orvak::DataModel
{
// Stands while a link (or a connection, or a glide) writes what it follows into its targets, on the
// calling thread. What a link writes is derived from its sources, asked for by no one: the owner of a
// value that tells what the user asked for from what links derived asks whether a change comes from one,
// and which link writes it. Writes nest: what one sets off may make another link write.
class CLinkWrite
{
public:
    // The link that writes, by its most derived part, and whether it stands in an item of a collection
    // (IDisconnectAndPause::IsInItem).
    explicit CLinkWrite(const void* writer, bool inItem = false);
    ~CLinkWrite();
    CLinkWrite(const CLinkWrite&) = delete;
    CLinkWrite& operator=(const CLinkWrite&) = delete;

    // Whether a link writes on the calling thread, at any depth of what its write sets off.
    [[nodiscard]] static bool IsUnderWay() { return GetInnermost() != nullptr; }
    // The link whose write is the innermost under way on the calling thread (by its most derived part):
    // the one that writes what changes now. Null where none writes.
    [[nodiscard]] static const void* GetWriter();
    // The innermost write under way on the calling thread, null for none; each knows the write it runs
    // within and its link.
    [[nodiscard]] static const CLinkWrite* GetInnermost();
    [[nodiscard]] const CLinkWrite* GetOuter() const { return m_outer; }
    [[nodiscard]] const void* GetLink() const { return m_writer; }
    [[nodiscard]] bool IsInItem() const { return m_inItem; }

private:
    const void* m_writer;
    bool m_inItem;
    const CLinkWrite* m_outer;
};
} // namespace Orvak::DataModel
