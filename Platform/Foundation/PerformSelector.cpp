/*
 * Turns a message into a closure that another thread's run loop can run later. The method's type
 * encoding is checked on the calling thread first, and only two shapes get past it. Receiver and
 * argument are then retained in a holder that the closure keeps alive, and the holder sends the
 * message in the form the check chose.
 */
#include "Platform/Foundation/PerformSelector.h"

#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/Thread.h"
#include "Platform/Runtime/MessageSend.h"

#include <memory>
#include <string>

namespace Platform::Foundation
{
namespace
{
using Platform::Runtime::Object;
using Platform::Runtime::Selector;

// Holds the references of a message that is on its way; dropped or sent, it gives them back.
class CPendingMessage
{
public:
    CPendingMessage(Object* receiver, Selector selector, Object* argument, bool passArgument)
        : m_receiver(Runtime::Retain(receiver)),
          m_argument(Runtime::Retain(argument)),
          m_selector(selector),
          m_passArgument(passArgument)
    {
    }

    ~CPendingMessage()
    {
        // Runs on whichever thread lets go of the last copy of the closure, so the final release
        // of either object can happen there.
        Runtime::Release(m_argument);
        Runtime::Release(m_receiver);
    }

    // A copy would release the same two references a second time.
    CPendingMessage(const CPendingMessage&) = delete;
    CPendingMessage& operator=(const CPendingMessage&) = delete;

    void Send() const
    {
        if (m_passArgument)
            Runtime::Send<void>(m_receiver, m_selector, m_argument);
        else
            Runtime::Send<void>(m_receiver, m_selector);
    }

private:
    Object* m_receiver;
    Object* m_argument;
    Selector m_selector;
    bool m_passArgument;
};

// Whether the receiver's method takes the argument; false in `supported` for any other shape.
bool TakesArgument(Object* receiver, Selector selector, bool& supported)
{
    // Return type first, then receiver, selector and argument; the counts 3 and 4 passed below
    // must match these arrays.
    static constexpr const char* withoutArgument[] = {"v", "@", ":"};
    static constexpr const char* withArgument[] = {"v", "@", ":", "@"};
    const std::string types = Runtime::GetMethodTypes(Runtime::GetObjectClass(receiver), selector);
    supported = true;
    if (Runtime::EncodingMatches(types.c_str(), withoutArgument, 3))
        return false;
    if (Runtime::EncodingMatches(types.c_str(), withArgument, 4))
        return true;
    // The returned false means nothing here: a "v@:" method answers false too, so the caller must
    // look at `supported` first.
    supported = false;
    return false;
}
} // namespace

bool PerformSelectorOnThread(Object* receiver, Selector selector, CThread* thread, Object* argument, bool waitUntilDone)
{
    if (receiver == nullptr || !selector || thread == nullptr)
        return false;
    bool supported = false;
    const bool passArgument = TakesArgument(receiver, selector, supported);
    if (!supported)
    {
        const std::string description = std::string("cannot perform ") + selector.Name() + " on " +
                                        Runtime::GetClassName(Runtime::GetObjectClass(receiver)) +
                                        " through a run loop: it needs a method \"v@:\" or \"v@:@\"";
        Runtime::ReportMisuse(description.c_str());
        return false;
    }
    // Shared because a std::function needs a copyable callable and the message cannot be copied;
    // all copies of the closure hold the same pair of references.
    auto message = std::make_shared<CPendingMessage>(receiver, selector, argument, passArgument);
    auto call = [message] { message->Send(); };
    IRunLoop& loop = thread->RunLoop();
    return waitUntilDone ? loop.PostAndWait(std::move(call)) : loop.Post(std::move(call));
}
} // namespace Platform::Foundation
