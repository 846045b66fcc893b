#pragma once

#include "Orvak/Core/CCharString.h"
#include "Orvak/Core/IMessageLog.h"
#include "Orvak/Core/TDynamicVector.h"

namespace Orvak::CoreUtilities
{
// A message log kept in memory, in logging order, for the owner that reports the messages once the
// parse is over. Not thread-safe: it is filled and read by the thread that parses.
class CMemMessageLog : public virtual Orvak::Core::IMessageLog
{
public:
    struct SLogEntry
    {
        int kind = 0;
        Orvak::Core::CCharString text;
        unsigned level = 0;
    };

    // Grown geometrically: a hostile file can make a parser log hundreds of thousands of messages, and
    // growing one slot at a time would copy every entry on every message.
    using CEntries =
        Orvak::Core::TDynamicVector<SLogEntry, Orvak::Core::CExpGrowthStrategy, Orvak::Core::TEqualOperatorCopier>;

    // Keeps messages of every level.
    CMemMessageLog();
    ~CMemMessageLog() override;

    void Log(int kind, const char* text, unsigned level) override;
    void Clear() override;
    void RemoveMessages(int kind) override;
    [[nodiscard]] int GetMessagesCount() const override;
    [[nodiscard]] int GetMessagesCount(int kind) const override;

    // Every recorded entry, in logging order (GetCount, then items by index).
    [[nodiscard]] const CEntries& GetEntries() const { return m_entries; }

private:
    unsigned m_threshold;
    CEntries m_entries;
};
} // namespace Orvak::CoreUtilities
