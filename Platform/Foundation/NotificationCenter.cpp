#include "Platform/Foundation/NotificationCenter.h"

#include "Platform/Foundation/ClassSupport.h"
#include "Platform/Foundation/String.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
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
    std::atomic<bool> removed{false};

    bool Hears(const char* postedName, Object* sender) const
    {
        return (anyName || (postedName != nullptr && name == postedName)) && (object == nullptr || object == sender);
    }
};

struct SCenter
{
    std::mutex lock;
    std::vector<std::shared_ptr<SObservation>> observations;
};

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
    center.observations.push_back(std::move(observation));
}

void RemoveObserver(Object* observer, Object* name, Object* object)
{
    if (observer == nullptr)
        return;
    const char* text = StringUTF8(name);
    SCenter& center = Center();
    const std::lock_guard<std::mutex> guard(center.lock);
    auto& list = center.observations;
    for (auto it = list.begin(); it != list.end();)
    {
        const SObservation& entry = **it;
        const bool matches = entry.observer == observer && (text == nullptr || (!entry.anyName && entry.name == text)) &&
                             (object == nullptr || entry.object == object);
        if (matches)
        {
            (*it)->removed.store(true);
            it = list.erase(it);
        }
        else
        {
            ++it;
        }
    }
}

void PostNotification(Object* name, Object* object)
{
    const char* text = StringUTF8(name);
    std::vector<std::shared_ptr<SObservation>> hearing;
    {
        SCenter& center = Center();
        const std::lock_guard<std::mutex> guard(center.lock);
        for (const auto& entry : center.observations)
        {
            if (entry->Hears(text, object))
                hearing.push_back(entry);
        }
    }
    if (hearing.empty())
        return;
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
} // namespace Platform::Foundation
