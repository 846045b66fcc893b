/*
 * Looks up an entry by its identifier in a skin's dictionary of dynamic objects and hands it back
 * as the one interface the caller asks for, or null. The requested type selects a pair of
 * constants in TModelInterface: the member name put to the entry, and the word that names the kind
 * in an error message. A lookup can miss in two ways, with no entry under the identifier or with
 * an entry that does not answer to the member name; both end in null, and when asked to report,
 * each is logged with its own wording.
 */
#include "Orvak/SkinEngine/Model/FindDictionaryObject.h"

#include "Orvak/Core/CCharString.h"
#include "Orvak/Core/IMessageLog.h"
#include "Orvak/Runtime/IDynamicObject.h"
#include "Orvak/Runtime/MemberNames.h"
#include "Orvak/SkinEngine/Model/ISkinDynamicObjectsDictionary.h"
#include "Orvak/SkinEngine/Model/ModelObjectKinds.h"

namespace Orvak::SkinEngine
{
// Defines the two constants of one TModelInterface specialization. There is no template<> before
// them, so each specialization must already be declared explicitly when the macro is used.
#define ORVAK_MODEL_INTERFACE(Interface, member, kind)                                                                 \
    const char* const TModelInterface<Interface>::kMember = member;                                                    \
    const char* const TModelInterface<Interface>::kKind = kind;
// The const and the modifiable form of an interface have separate member names, so an entry can
// answer to one and give null for the other.
ORVAK_MODEL_INTERFACE(CConstParamObject, Runtime::MemberNames::kConstParameter, ModelObjectKinds::kConstParameter)
ORVAK_MODEL_INTERFACE(CParamObject, Runtime::MemberNames::kParameter, ModelObjectKinds::kParameter)
ORVAK_MODEL_INTERFACE(CConstCurveObject, Runtime::MemberNames::kConstCurve, ModelObjectKinds::kConstCurve)
ORVAK_MODEL_INTERFACE(CCurveObject, Runtime::MemberNames::kCurve, ModelObjectKinds::kCurve)
ORVAK_MODEL_INTERFACE(CConstSurfaceObject, Runtime::MemberNames::kConstSurface, ModelObjectKinds::kConstSurface)
ORVAK_MODEL_INTERFACE(CSurfaceObject, Runtime::MemberNames::kSurface, ModelObjectKinds::kSurface)
ORVAK_MODEL_INTERFACE(CConstStringObject, Runtime::MemberNames::kConstString, ModelObjectKinds::kConstString)
ORVAK_MODEL_INTERFACE(CStringObject, Runtime::MemberNames::kString, ModelObjectKinds::kString)
ORVAK_MODEL_INTERFACE(DataModel::IConstCollection, Runtime::MemberNames::kConstCollection,
                      ModelObjectKinds::kConstCollection)
ORVAK_MODEL_INTERFACE(DataModel::ICollection, Runtime::MemberNames::kCollection, ModelObjectKinds::kCollection)
ORVAK_MODEL_INTERFACE(DataModel::Objects::IConstParamInfo, Runtime::MemberNames::kConstParamInfo,
                      ModelObjectKinds::kParameterInfo)
ORVAK_MODEL_INTERFACE(DataModel::Objects::IConstAction, Runtime::MemberNames::kConstAction, ModelObjectKinds::kAction)
ORVAK_MODEL_INTERFACE(Core::IValueChangedEventProvider, Runtime::MemberNames::kValueChangedEventProvider, nullptr)
ORVAK_MODEL_INTERFACE(Core::IRefreshTime, Runtime::MemberNames::kRefreshTime, nullptr)
#undef ORVAK_MODEL_INTERFACE

namespace
{
// The kind selects the wording: id "Gain" with a null kind gives "Gain: Unknown identifier (object
// does not exist).", while a non-null kind is named in the text as the type that was expected.
void ReportMiss(const ISkinDynamicObjectsDictionary& dictionary, const char* id, const char* kind)
{
    // Without a log the miss is dropped silently; the caller still learns of it from the null
    // result.
    Core::IMessageLog* log = dictionary.GetMessageLog();
    if (log == nullptr)
        return;
    Core::CCharString message(id);
    if (kind == nullptr)
        message.Append(": Unknown identifier (object does not exist).", true);
    else
    {
        message.Append(": Unknown ", true);
        message.Append(kind, true);
        message.Append(" identifier (wrong object type).", true);
    }
    log->Log(Core::IMessageLog::kError, message.GetString(), 0);
}
} // namespace

// With report false the caller cannot tell a missing entry from one of the wrong type, as both
// return null.
template <class T>
T* FindDictionaryObject(const ISkinDynamicObjectsDictionary& dictionary, const char* id, bool report)
{
    Runtime::IDynamicObject* entry = dictionary.FindObject(id);
    if (entry == nullptr)
    {
        // A null id is replaced by an empty text for the message only; the lookup above received
        // it unchanged.
        if (report)
            ReportMiss(dictionary, id != nullptr ? id : "", nullptr);
        return nullptr;
    }
    // The cast checks nothing at run time: what an entry returns for kMember must really point to
    // a T, so the name and the type paired in the table above have to agree.
    auto* object = static_cast<T*>(entry->GetMember(TModelInterface<T>::kMember));
    if (object == nullptr && report)
        ReportMiss(dictionary, id, TModelInterface<T>::kKind);
    return object;
}

// The template's body is visible only in this source file, so other sources can link only against
// the types instantiated here. A further type needs a line here as well as its constants above. T
// is deduced from the return type.
template CConstParamObject* FindDictionaryObject(const ISkinDynamicObjectsDictionary&, const char*, bool);
template CParamObject* FindDictionaryObject(const ISkinDynamicObjectsDictionary&, const char*, bool);
template CConstCurveObject* FindDictionaryObject(const ISkinDynamicObjectsDictionary&, const char*, bool);
template CCurveObject* FindDictionaryObject(const ISkinDynamicObjectsDictionary&, const char*, bool);
template CConstSurfaceObject* FindDictionaryObject(const ISkinDynamicObjectsDictionary&, const char*, bool);
template CSurfaceObject* FindDictionaryObject(const ISkinDynamicObjectsDictionary&, const char*, bool);
template CConstStringObject* FindDictionaryObject(const ISkinDynamicObjectsDictionary&, const char*, bool);
template CStringObject* FindDictionaryObject(const ISkinDynamicObjectsDictionary&, const char*, bool);
template DataModel::IConstCollection* FindDictionaryObject(const ISkinDynamicObjectsDictionary&, const char*, bool);
template DataModel::ICollection* FindDictionaryObject(const ISkinDynamicObjectsDictionary&, const char*, bool);
template DataModel::Objects::IConstParamInfo* FindDictionaryObject(const ISkinDynamicObjectsDictionary&, const char*,
                                                                   bool);
template DataModel::Objects::IConstAction* FindDictionaryObject(const ISkinDynamicObjectsDictionary&, const char*,
                                                                bool);
} // namespace Orvak::SkinEngine
