#include "Orvak/GUI/Mac/COSXThreadInvoker.h"

#include "Orvak/Core/CAutoLock.h"
#include "Orvak/Core/ICommand.h"
#include "Orvak/Core/TOwnership.h"
#include "Orvak/GUI/Mac/NativeClassBuilder.h"
#include "Platform/Foundation/PerformSelector.h"
#include "Platform/Foundation/Thread.h"

#include <memory>
#include <mutex>
#include <utility>

namespace Orvak::GUI
{
namespace Runtime = Platform::Runtime;
using Core::CAutoLock;
using Core::ICommand;

namespace
{
const char* const kCallbackClassStem = "COSXThreadInvoker_ObjCCallback";
const char* const kCallbackDataIvar = "ObjCCallbackClass_callbackData";
const char* const kCallbackDataTypes =
    "^{CallbackStruct={TOwnership<Orvak::Core::ICommand>=^^?^{ICommand}i}@^{COSXThreadInvoker}}";
const NativeSelector g_onCallbackSelector = NativeSelector::Register("OnCallback");

void OnCallback(NativeObject* self, NativeSelector);

// Built once per module, even when two threads send their first call at the same moment; a class
// that another copy of this code already made under the name is used as it is.
NativeClass* CallbackClass()
{
    static std::mutex buildLock;
    const std::unique_ptr<char[]> name(MakeUniqueClassName(kCallbackClassStem));
    if (NativeClass* cls = GetNativeClass(name.get()))
        return cls;
    const std::lock_guard<std::mutex> guard(buildLock);
    if (NativeClass* cls = GetNativeClass(name.get()))
        return cls;
    NativeClass* cls = AllocateNativeClass(name.get(), nullptr);
    if (cls == nullptr)
        return nullptr;
    if (!AddNativeMethod(cls, g_onCallbackSelector, &OnCallback) ||
        !Runtime::AddIvar(cls, kCallbackDataIvar, kCallbackDataTypes) || !RegisterNativeClass(cls))
    {
        Runtime::DisposeClass(cls);
        return nullptr;
    }
    return cls;
}
} // namespace

// One call on its way. The record holds the creation reference of its callback object, so the
// object outlives it; the platform holds its own reference while the message travels, so whichever
// ends last, the record or the message, frees the object, and a message dropped by an ended thread
// leaks nothing.
struct COSXThreadInvoker::CallbackStruct
{
    CallbackStruct(Core::TOwnership<ICommand> cmd, NativeObject* object, COSXThreadInvoker* owner)
        : command(std::move(cmd)), callbackObject(object), invoker(owner)
    {
        Runtime::SetIvar(callbackObject, kCallbackDataIvar, this);
    }

    // Detaches the callback object first, so that a message still on its way runs nothing.
    ~CallbackStruct()
    {
        Runtime::SetIvar(callbackObject, kCallbackDataIvar, nullptr);
        command.Reset();
        Runtime::Release(callbackObject);
    }

    CallbackStruct(const CallbackStruct&) = delete;
    CallbackStruct& operator=(const CallbackStruct&) = delete;

    Core::TOwnership<ICommand> command;
    NativeObject* callbackObject;
    COSXThreadInvoker* invoker;
};

namespace
{
void OnCallback(NativeObject* self, NativeSelector)
{
    auto* record = static_cast<COSXThreadInvoker::CallbackStruct*>(Runtime::GetIvar(self, kCallbackDataIvar));
    if (record != nullptr)
        record->invoker->ExecuteCallback(record, self);
}
} // namespace

COSXThreadInvoker::COSXThreadInvoker(std::shared_ptr<Platform::Foundation::CThread> thread)
    : m_thread(std::move(thread))
{
}

COSXThreadInvoker::~COSXThreadInvoker()
{
    CancelPendingCalls();
}

bool COSXThreadInvoker::InvokeAndWait(ICommand* command, bool deleteAfterRun)
{
    return Send(command, deleteAfterRun, true);
}

bool COSXThreadInvoker::Post(ICommand* command, bool deleteAfterRun)
{
    return Send(command, deleteAfterRun, false);
}

void COSXThreadInvoker::SetThread(std::shared_ptr<Platform::Foundation::CThread> thread)
{
    CAutoLock guard(m_setLock);
    m_thread = std::move(thread);
}

bool COSXThreadInvoker::Send(ICommand* command, bool deleteAfterRun, bool waitUntilDone)
{
    // Deletes an owned command on every road that ends before a record takes it.
    Core::TOwnership<ICommand> held(command, deleteAfterRun ? 1 : 0);
    std::shared_ptr<Platform::Foundation::CThread> thread;
    {
        CAutoLock guard(m_setLock);
        thread = m_thread;
    }
    if (thread == nullptr)
        return false;
    NativeObject* callbackObject = Runtime::CreateInstance(CallbackClass());
    if (callbackObject == nullptr)
        return false;

    // Once listed, the record can be cancelled from another thread at any moment, and with it goes
    // the creation reference; this send keeps the object alive until the platform holds it too.
    Runtime::Retain(callbackObject);
    auto* record = new CallbackStruct(std::move(held), callbackObject, this);
    {
        CAutoLock guard(m_setLock);
        m_pending.insert(record);
    }
    const bool sent = Platform::Foundation::PerformSelectorOnThread(callbackObject, g_onCallbackSelector,
                                                                    thread.get(), nullptr, waitUntilDone);
    // Refused, or dropped by a thread that ended before the call ran: nothing will deliver it.
    if (!sent && TakePending(record, callbackObject))
        delete record;
    Runtime::Release(callbackObject);
    return sent;
}

bool COSXThreadInvoker::TakePending(CallbackStruct* record, NativeObject* callbackObject)
{
    CAutoLock guard(m_setLock);
    const auto found = m_pending.find(record);
    // A listed record is alive, so reading it here is safe.
    if (found == m_pending.end() || (*found)->callbackObject != callbackObject)
        return false;
    m_pending.erase(found);
    return true;
}

void COSXThreadInvoker::ExecuteCallback(CallbackStruct* record, NativeObject* callbackObject)
{
    CAutoLock execution(m_executionLock);
    // Absent when it was cancelled; the record is gone then and must not be touched.
    if (!TakePending(record, callbackObject))
        return;
    if (ICommand* command = record->command.GetObject())
        command->Execute();
    delete record;
}

void COSXThreadInvoker::CancelPendingCalls()
{
    CAutoLock execution(m_executionLock);
    std::set<CallbackStruct*> cancelled;
    {
        CAutoLock guard(m_setLock);
        cancelled.swap(m_pending);
    }
    // Freed outside the set lock: an owned command's destructor may post to this invoker again.
    for (CallbackStruct* record : cancelled)
        delete record;
}
} // namespace Orvak::GUI
