#pragma once

#include "Orvak/Core/ICommand.h"
#include "Orvak/SkinEngine/Model/FindDictionaryObject.h"
#include "Orvak/SkinEngine/Model/TDictionaryEntryWatch.h"

#include <cstdlib>
#include <cstring>

// Deferred connections by identifier: each command holds an objects dictionary, a target and one of the
// target's connect operations, and a private copy of an identifier. Execute looks the identifier up as a
// Source (logging a miss to the dictionary's log), hands the object found to the operation (whose result
// is ignored) and answers whether it was found. A command owns neither its target nor its dictionary.

namespace Orvak::SkinEngine
{
template <class Target, class Source>
class TBaseConnectCommand : public virtual Core::TIReturnCommand<bool>
{
public:
    TBaseConnectCommand(const TBaseConnectCommand&) = delete;
    TBaseConnectCommand& operator=(const TBaseConnectCommand&) = delete;
    ~TBaseConnectCommand() override { std::free(m_id); }

    [[nodiscard]] const char* GetId() const { return m_id; }

protected:
    TBaseConnectCommand(ISkinDynamicObjectsDictionary& dictionary, Target* target, const char* id)
        : m_dictionary(dictionary), m_target(target), m_id(strdup(id != nullptr ? id : ""))
    {
    }

    Source* Find() const { return FindDictionaryObject<Source>(m_dictionary, m_id, true); }

    ISkinDynamicObjectsDictionary& m_dictionary;
    Target* m_target;
    char* m_id;
};

// Hands the object over by pointer.
template <class Target, class Source, class R = void>
class TConnectCommand : public TBaseConnectCommand<Target, Source>
{
public:
    using Operation = R (Target::*)(Source*);

    TConnectCommand(ISkinDynamicObjectsDictionary& dictionary, Target* target, Operation operation, const char* id)
        : TBaseConnectCommand<Target, Source>(dictionary, target, id), m_operation(operation)
    {
    }

    bool Execute() override
    {
        Source* source = this->Find();
        if (source == nullptr)
            return false;
        // Through locals: the compiler mishandles a member-pointer call on members under the sanitizers.
        Target* target = this->m_target;
        const Operation operation = m_operation;
        (target->*operation)(source);
        return true;
    }

private:
    Operation m_operation;
};

// Hands the object over by reference.
template <class Target, class Source, class R = void>
class TConnectByRefCommand : public TBaseConnectCommand<Target, Source>
{
public:
    using Operation = R (Target::*)(Source&);

    TConnectByRefCommand(ISkinDynamicObjectsDictionary& dictionary, Target* target, Operation operation,
                         const char* id)
        : TBaseConnectCommand<Target, Source>(dictionary, target, id), m_operation(operation)
    {
    }

    bool Execute() override
    {
        Source* source = this->Find();
        if (source == nullptr)
            return false;
        Target* target = this->m_target;
        const Operation operation = m_operation;
        (target->*operation)(*source);
        return true;
    }

private:
    Operation m_operation;
};

// Hands the identifier and the object over by reference. An operation that also takes a guard binds for
// as long as the object's entry stays in the dictionary: the guard (a TDictionaryEntryWatch) makes the
// target Disconnect (identifier, object) when the entry goes.
template <class Target, class Source, class R = void>
class TConnectByRefWithIdCommand : public TBaseConnectCommand<Target, Source>
{
public:
    using Operation = R (Target::*)(const char*, Source&);
    using GuardedOperation = R (Target::*)(const char*, Source&, Core::IDestroy*);

    TConnectByRefWithIdCommand(ISkinDynamicObjectsDictionary& dictionary, Target* target, Operation operation,
                               const char* id)
        : TBaseConnectCommand<Target, Source>(dictionary, target, id), m_operation(operation)
    {
    }

    TConnectByRefWithIdCommand(ISkinDynamicObjectsDictionary& dictionary, Target* target,
                               GuardedOperation operation, const char* id)
        : TBaseConnectCommand<Target, Source>(dictionary, target, id),
          m_guardedOperation(operation),
          m_makeGuard(&MakeGuard)
    {
    }

    bool Execute() override
    {
        Source* source = this->Find();
        if (source == nullptr)
            return false;
        Target* target = this->m_target;
        const char* id = this->m_id;
        if (m_guardedOperation != nullptr)
        {
            Core::IDestroy* guard = m_makeGuard(this->m_dictionary, target, id, source);
            const GuardedOperation operation = m_guardedOperation;
            (target->*operation)(id, *source, guard);
        }
        else
        {
            const Operation operation = m_operation;
            (target->*operation)(id, *source);
        }
        return true;
    }

private:
    using GuardMaker = Core::IDestroy* (*)(ISkinDynamicObjectsDictionary&, Target*, const char*, Source*);

    // Named only by the guarded constructor, so that targets without a guarded operation need no
    // Disconnect (identifier, object).
    static Core::IDestroy* MakeGuard(ISkinDynamicObjectsDictionary& dictionary, Target* target, const char* id,
                                     Source* source)
    {
        return new TDictionaryEntryWatch<Target, Source>(dictionary, target, id, source);
    }

    Operation m_operation = nullptr;
    GuardedOperation m_guardedOperation = nullptr;
    GuardMaker m_makeGuard = nullptr;
};
} // namespace Orvak::SkinEngine
