#pragma once

namespace Orvak::Core
{
// Where a parser or loader reports the errors, warnings and information it meets, so that its owner
// can count them and show them once the work is done.
class IMessageLog
{
public:
    // Message kinds. Other values are accepted and kept apart like any kind.
    enum EKind
    {
        kError = 0,
        kWarning = 1,
        kInfo = 2
    };

    // Records a copy of the text (null is the empty text) unless the level is above the log's
    // threshold. Level 0 is the most important.
    virtual void Log(int kind, const char* text, unsigned level) = 0;
    virtual ~IMessageLog() = default;
    virtual void Clear() = 0;
    // Takes out every message of the kind; the others keep their order.
    virtual void RemoveMessages(int kind) = 0;
    // Messages whose level is at most the threshold: of every kind, or of one kind.
    [[nodiscard]] virtual int GetMessagesCount() const = 0;
    [[nodiscard]] virtual int GetMessagesCount(int kind) const = 0;
};
} // namespace Orvak::Core
