#include "Platform/Foundation/NotificationCenter.h"

#include "Platform/Foundation/ClassSupport.h"
#include "Platform/Foundation/String.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace Platform::Foundation
{
namespace
{
using Runtime::Object;
using Runtime::Selector;

constexpr const char* kNotificationIvar = "_nsNotification";

struct SNotification
{
    // The name is retained; the object is not, since it may be on its way out (a closing window).
    Object* name = nullptr;
    Object* object = nullptr;
};

struct SObservation
{
    Object* observer = nullptr;
    Selector selector;
    // Names are kept as text: the name object the observer gave may be freed before it is matched.
    bool anyName = true;
    std::string name;
    Object* object = nullptr;
    // When it was added: delivery follows this order across the buckets a post looks in.
    std::uint64_t order = 0;
    std::atomic<bool> removed{false};

    bool Hears(const char* postedName, Object* sender) const
    {
        return (anyName || (postedName != nullptr && name == postedName)) && (object == nullptr || object == sender);
    }
};

// Where an observation is kept: by the hash of its name (or any name), its sender (or any), then the
// order it was added in. Names whose hashes meet share a run of keys, and a post checks the name of
// each observation it finds there.
struct SHearingKey
{
    bool anyName = true;
    std::size_t nameHash = 0;
    // The sender's address as a number, to be ordered.
    std::uintptr_t object = 0;
    std::uint64_t order = 0;

    bool SameHearing(const SHearingKey& other) const
    {
        return anyName == other.anyName && nameHash == other.nameHash && object == other.object;
    }

    bool operator<(const SHearingKey& other) const
    {
        return std::tie(anyName, nameHash, object, order) <
               std::tie(other.anyName, other.nameHash, other.object, other.order);
    }
};

std::size_t NameHash(const char* text)
{
    return std::hash<std::string_view>()(std::string_view(text));
}

using CObservationRef = std::shared_ptr<SObservation>;

// Kept by what they hear and by observer, so that a post looks only at its hearers and a removal only
// at the observer's own: a window of many views, each hearing its own frame, stays linear to build and
// to tear down.
struct SCenter
{
    std::mutex lock;
    std::uint64_t nextOrder = 0;
    std::map<SHearingKey, CObservationRef> byHearing;
    std::unordered_multimap<Object*, CObservationRef> byObserver;
    std::atomic<std::uint64_t> walked{0};
};

SHearingKey KeyOf(const SObservation& observation)
{
    return SHearingKey{observation.anyName, observation.anyName ? 0 : NameHash(observation.name.c_str()),
                       reinterpret_cast<std::uintptr_t>(observation.object), observation.order};
}

SCenter& Center()
{
    // Never destroyed: observers may remove themselves during static destruction.
    static SCenter* const center = new SCenter;
    return *center;
}

SNotification* NotificationState(Object* self)
{
    return Runtime::IsKindOfClass(self, NotificationClass()) ? StateOf<SNotification>(self, kNotificationIvar)
                                                              : nullptr;
}

Object* NotificationName(Object* self, Selector)
{
    const SNotification* state = NotificationState(self);
    return state != nullptr ? state->name : nullptr;
}

Object* NotificationObject(Object* self, Selector)
{
    const SNotification* state = NotificationState(self);
    return state != nullptr ? state->object : nullptr;
}

void NotificationDealloc(Object* self, Selector)
{
    if (const auto* state = static_cast<SNotification*>(Runtime::GetIvar(self, kNotificationIvar)))
        Runtime::Release(state->name);
    DeleteState<SNotification>(self, kNotificationIvar);
    DeallocFromSuperclass(self, NotificationClass());
}

void BuildNotification(Runtime::Class* cls)
{
    Runtime::AddIvar(cls, kNotificationIvar, "^v");
    Runtime::AddMethod(cls, Selector::Register("name"), &NotificationName, "@@:");
    Runtime::AddMethod(cls, Selector::Register("object"), &NotificationObject, "@@:");
    Runtime::AddMethod(cls, Selector::Register("dealloc"), &NotificationDealloc, "v@:");
}

void CenterAddObserver(Object*, Selector, Object* observer, Selector selector, Object* name, Object* object)
{
    AddObserver(observer, selector, name, object);
}

void CenterRemoveObserverNameObject(Object*, Selector, Object* observer, Object* name, Object* object)
{
    RemoveObserver(observer, name, object);
}

void CenterRemoveObserver(Object*, Selector, Object* observer)
{
    RemoveObserver(observer);
}

void CenterPost(Object*, Selector, Object* name, Object* object)
{
    PostNotification(name, object);
}

void BuildNotificationCenter(Runtime::Class* cls)
{
    Runtime::AddMethod(cls, Selector::Register("addObserver:selector:name:object:"), &CenterAddObserver, "v@:@:@@");
    Runtime::AddMethod(cls, Selector::Register("removeObserver:name:object:"), &CenterRemoveObserverNameObject,
                       "v@:@@@");
    Runtime::AddMethod(cls, Selector::Register("removeObserver:"), &CenterRemoveObserver, "v@:@");
    Runtime::AddMethod(cls, Selector::Register("postNotificationName:object:"), &CenterPost, "v@:@@");
}

bool TakesNotification(Object* observer, Selector selector)
{
    static constexpr const char* shape[] = {"v", "@", ":", "@"};
    const std::string types = Runtime::GetMethodTypes(Runtime::GetObjectClass(observer), selector);
    return Runtime::EncodingMatches(types.c_str(), shape, 4);
}
} // namespace

Runtime::Class* NotificationClass()
{
    static Runtime::Class* const cls = BuildStandInClass("NSNotification", Runtime::RootClass(), &BuildNotification);
    return cls;
}

Runtime::Class* NotificationCenterClass()
{
    static Runtime::Class* const cls =
        BuildStandInClass("NSNotificationCenter", Runtime::RootClass(), &BuildNotificationCenter);
    return cls;
}

Object* DefaultNotificationCenter()
{
    static Object* const center = Runtime::MakeImmortal(Runtime::CreateInstance(NotificationCenterClass()));
    return center;
}

Object* MakeNotification(Object* name, Object* object)
{
    Object* notification = Runtime::CreateInstance(NotificationClass());
    if (SNotification* state = NotificationState(notification))
    {
        state->name = Runtime::Retain(name);
        state->object = object;
    }
    return notification;
}

void AddObserver(Object* observer, Selector selector, Object* name, Object* object)
{
    if (observer == nullptr || !selector)
        return;
    auto observation = std::make_shared<SObservation>();
    observation->observer = observer;
    observation->selector = selector;
    if (const char* text = StringUTF8(name))
    {
        observation->anyName = false;
        observation->name = text;
    }
    observation->object = object;
    SCenter& center = Center();
    const std::lock_guard<std::mutex> guard(center.lock);
    observation->order = center.nextOrder++;
    center.byHearing.emplace(KeyOf(*observation), observation);
    center.byObserver.emplace(observer, std::move(observation));
}

void RemoveObserver(Object* observer, Object* name, Object* object)
{
    if (observer == nullptr)
        return;
    const char* text = StringUTF8(name);
    SCenter& center = Center();
    const std::lock_guard<std::mutex> guard(center.lock);
    auto [it, end] = center.byObserver.equal_range(observer);
    while (it != end)
    {
        center.walked.fetch_add(1, std::memory_order_relaxed);
        SObservation& entry = *it->second;
        const bool matches = (text == nullptr || (!entry.anyName && entry.name == text)) &&
                             (object == nullptr || entry.object == object);
        if (!matches)
        {
            ++it;
            continue;
        }
        entry.removed.store(true);
        center.byHearing.erase(KeyOf(entry));
        it = center.byObserver.erase(it);
    }
}

void PostNotification(Object* name, Object* object)
{
    const char* text = StringUTF8(name);
    std::vector<CObservationRef> hearing;
    {
        SCenter& center = Center();
        const std::lock_guard<std::mutex> guard(center.lock);
        // A named post is heard by that name and by any name; a post from a sender by observers of that
        // sender and of any sender. An observation of one sender never hears a post from none.
        const auto gather = [&](bool anyName, Object* sender) {
            const std::size_t nameHash = anyName ? 0 : NameHash(text);
            const SHearingKey first{anyName, nameHash, reinterpret_cast<std::uintptr_t>(sender), 0};
            for (auto it = center.byHearing.lower_bound(first);
                 it != center.byHearing.end() && it->first.SameHearing(first); ++it)
            {
                center.walked.fetch_add(1, std::memory_order_relaxed);
                if (it->second->Hears(text, object))
                    hearing.push_back(it->second);
            }
        };
        if (text != nullptr)
        {
            gather(false, nullptr);
            if (object != nullptr)
                gather(false, object);
        }
        gather(true, nullptr);
        if (object != nullptr)
            gather(true, object);
    }
    if (hearing.empty())
        return;
    std::sort(hearing.begin(), hearing.end(),
              [](const CObservationRef& a, const CObservationRef& b) { return a->order < b->order; });
    Object* notification = MakeNotification(name, object);
    for (const auto& entry : hearing)
    {
        if (entry->removed.load())
            continue;
        if (!TakesNotification(entry->observer, entry->selector))
        {
            ReportMisuseOf(entry->observer, entry->selector, "a notification observer method must be \"v@:@\"");
            continue;
        }
        Runtime::Send<void>(entry->observer, entry->selector, notification);
    }
    Runtime::Release(notification);
}

std::uint64_t ObservationsWalked()
{
    return Center().walked.load(std::memory_order_relaxed);
}
} // namespace Platform::Foundation
