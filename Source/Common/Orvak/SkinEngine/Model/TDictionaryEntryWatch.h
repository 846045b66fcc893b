#pragma once

#include "Orvak/Core/CCharString.h"
#include "Orvak/Core/IDestroy.h"
#include "Orvak/Core/TCommand.h"
#include "Orvak/Runtime/IDynamicObject.h"
#include "Orvak/SkinEngine/Model/ISkinDynamicObjectsDictionary.h"
#include "Orvak/SkinEngine/Model/ModelInterfaces.h"

#include <cstring>

namespace Orvak::SkinEngine
{
// Watches the entry through which a target was bound to a source: when that entry leaves the dictionary
// (its object removed, or about to be destroyed with a collection item), the target drops the binding
// with Disconnect (id, source), which destroys the watch. The target owns the watch for as long as the
// binding lasts; the dictionary must outlive it.
template <class Target, class Source>
class TDictionaryEntryWatch : public virtual Core::IDestroy
{
public:
    TDictionaryEntryWatch(ISkinDynamicObjectsDictionary& dictionary, Target* target, const char* id, Source* source)
        : m_dictionary(dictionary), m_target(target), m_id(id), m_source(source)
    {
        m_dictionary.GetEntryRemovedEventProvider().AddListener(m_listener);
    }
    TDictionaryEntryWatch(const TDictionaryEntryWatch&) = delete;
    TDictionaryEntryWatch& operator=(const TDictionaryEntryWatch&) = delete;
    ~TDictionaryEntryWatch() override { m_dictionary.GetEntryRemovedEventProvider().RemoveListener(m_listener); }

private:
    using Entry = ISkinDynamicObjectsDictionary::Entry;

    void OnEntryRemoved(Entry& entry)
    {
        if (entry.id == nullptr || std::strcmp(entry.id, m_id.GetString()) != 0 || entry.object == nullptr ||
            entry.object->GetMember(TModelInterface<Source>::kMember) != m_source)
            return;
        // The target destroys this watch: nothing of it is touched afterwards.
        const Core::CCharString id(m_id);
        Target* target = m_target;
        Source* source = m_source;
        target->Disconnect(id.GetString(), *source);
    }

    ISkinDynamicObjectsDictionary& m_dictionary;
    Target* m_target;
    Core::CCharString m_id;
    Source* m_source;
    Core::TArgCommand<TDictionaryEntryWatch, Entry&> m_listener{this, &TDictionaryEntryWatch::OnEntryRemoved};
};
} // namespace Orvak::SkinEngine
