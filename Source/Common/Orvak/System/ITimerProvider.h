#pragma once

namespace Orvak::Core
{
class ICommand;
}

namespace Orvak::System
{
// Runs commands periodically. The command pointer is the timer's identity; the provider never
// owns a command, and deletes one only through RemoveTimer with the delete flag.
class ITimerProvider
{
public:
    // Runs command every periodMs milliseconds.
    virtual void AddTimer(int periodMs, Core::ICommand* command) = 0;
    // Stops the timer of command. With deleteCommand set and a non-null pointer, deletes the
    // command and nulls the caller's pointer, whether or not the command had a timer.
    virtual void RemoveTimer(Core::ICommand*& command, bool deleteCommand) = 0;
    virtual ~ITimerProvider() = default;
};
} // namespace Orvak::System
