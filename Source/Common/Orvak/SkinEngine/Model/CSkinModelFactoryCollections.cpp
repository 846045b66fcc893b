// The COLLECTION and FOREACH elements of the MODEL language.

#include "Orvak/Containers/CNamedAttributes.h"
#include "Orvak/Core/CCharStringTokenizer.h"
#include "Orvak/Core/ICommand.h"
#include "Orvak/CoreUtilities/TDestroyAdapter.h"
#include "Orvak/DataModel/Objects/CParamInfo.h"
#include "Orvak/SkinEngine/Model/CForEachSkinCollection.h"
#include "Orvak/SkinEngine/Model/CSkinCollection.h"
#include "Orvak/SkinEngine/Model/CSkinModelCollectionItemFactory.h"
#include "Orvak/SkinEngine/Model/CSkinModelFactory.h"
#include "Orvak/SkinEngine/Model/ISkinModel.h"
#include "Orvak/SkinEngine/Model/ISkinModelExposure.h"
#include "Orvak/SkinEngine/Model/ModelPropertyWrappers.h"
#include "Orvak/SkinEngine/Model/ModelVocabulary.h"
#include "Orvak/SkinEngine/Model/TConnectCommand.h"
#include "Orvak/SkinEngine/Parser/CSkinParser.h"
#include "Orvak/SkinEngine/Parser/IParsedTemplate.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <string>

namespace Orvak::SkinEngine
{
namespace
{
// Sets a collection's count as the build does, through the model, which keeps the order of the counts.
class CBuildCountCommand final : public Core::ICommand
{
public:
    // The id is copied into a string because the command runs after the start tag has been
    // handled. It must not be null here; OnCollectionStart returns before this point when the
    // attribute is missing.
    CBuildCountCommand(ISkinModel& model, CSkinCollection& collection, const char* id, int written)
        : m_model(model), m_collection(collection), m_id(id), m_written(written)
    {
    }

    // Passes on the count as asked for, before it was bounded, so the model sees the full request.
    void Execute() override { m_model.SetBuildCount(m_collection, m_id.c_str(), m_written); }

private:
    // The command owns neither the model nor the collection, so both have to be alive when the
    // queue runs it.
    ISkinModel& m_model;
    CSkinCollection& m_collection;
    std::string m_id;
    int m_written;
};

// The identifier of a collection's count parameter: its id and ".count", also for an empty id.
Core::CCharString CountParameterId(const char* id)
{
    // A null id is treated as empty, so both give ".count", while an id of "list" gives
    // "list.count".
    Core::CCharString parameterId(id != nullptr ? id : "");
    parameterId.Append(".", true);
    parameterId.Append(ModelVocabulary::kCount, true);
    return parameterId;
}

// The limits are floats although the type is integer. INT_MAX has no exact float value, so an
// unlimited maximum is stored as 2147483648.
DataModel::Objects::CParamInfo DescribeCount(const char* name, float min, float max, float value)
{
    DataModel::Objects::CParamInfo description;
    description.SetName(name);
    description.SetMin(min);
    description.SetMax(max);
    description.SetDefault(value);
    description.SetType(DataModel::Objects::kParamTypeInteger);
    return description;
}
} // namespace

// Makes the collection and its count parameter, but neither fills nor sizes it: the item factory
// comes with the end tag and the count with a queued command.
bool CSkinModelFactory::OnCollectionStart(const Attributes& attributes)
{
    // Recording begins before any check, so the paths that return early also leave the content
    // recorded, ready for the end tag to close.
    m_parser->BeginContentRecording(nullptr);
    const char* id = attributes.GetValue(ModelVocabulary::kId);
    // A missing id is an error, but an empty one is accepted and gives a collection without a
    // name.
    if (id == nullptr)
    {
        LogError("Cannot create collection, id field is empty.");
        return false;
    }
    if (!MayMakeObject())
        return SkipCollection();
    auto* collection = new CSkinCollection(id);
    collection->ShareItemBudget(m_budget);
    // One pending pointer is set and the other cleared, so the end tag finds the collection that
    // its content belongs to.
    m_pendingCollection = collection;
    m_pendingForEach = nullptr;
    if (const char* itemName = attributes.GetValue(ModelVocabulary::kItemName))
        collection->SetItemName(itemName);
    // A named collection is registered under its id. An unnamed one is just handed over for
    // destruction, through an adapter.
    if (*id != '\0')
        m_model->AddCollection(id, static_cast<DataModel::ICollection*>(collection), true);
    else
        m_model->TakeOwnership(new CoreUtilities::TDestroyAdapter<CSkinCollection>(collection));

    // A negative minimum counts as 0; every bound stays within what a collection may hold.
    const int minimum = CSkinCollectionBase::Bounded(Containers::CNamedAttributes::GetIntValue(attributes, ModelVocabulary::kMinCount, 0));
    // Without the attribute the maximum is INT_MAX, which limits nothing.
    const int maximum = Containers::CNamedAttributes::GetIntValue(attributes, ModelVocabulary::kMaxCount, INT_MAX);
    collection->SetCountRange(minimum, maximum);
    int count = Containers::CNamedAttributes::GetIntValue(attributes, ModelVocabulary::kCount, 0);
    // The maximum is applied last and so wins over the minimum. With a range of 2 to 10, a count
    // of 15 becomes 10 and a count of 0 becomes 2; with minimum 5 and maximum 3 the result is 3.
    count = std::max(count, minimum);
    count = std::min(count, maximum);
    // The collection records a count past its limit when it is set.
    const int asked = count;
    // The bounded number serves as the default of the count parameter, while the queued command
    // gets the unbounded one.
    count = CSkinCollectionBase::Bounded(count);

    bool result = true;
    const Core::CCharString parameterId = CountParameterId(id);
    const int mask = GetExposure().GetMask(parameterId.GetString());
    // A mask of 0 means that no count parameter is made; the collection itself exists either way.
    if (mask != 0)
    {
        auto* wrapper = new CCountWrapper(collection, &CSkinCollection::GetCountSet, &CSkinCollection::SetCount,
                                          nullptr, nullptr, &collection->GetCountChangedEventProvider(), nullptr,
                                          nullptr);
        wrapper->GetOwnedInfo().SetInfo(DescribeCount(parameterId.GetString(), static_cast<float>(minimum),
                                                      static_cast<float>(maximum), static_cast<float>(count)));
        // A dynamic_cast to void gives the address of the complete object, which is the same
        // whichever base class the wrapper is reached through.
        collection->SetCountObject(dynamic_cast<const void*>(wrapper));
        // A failure here becomes the result of the handler, but the persistence flags are still
        // read and the count is still queued.
        result = m_model->AddParam(parameterId.GetString(), wrapper, mask, true);
    }
    ReadPersistenceFlags(id, attributes);
    m_commands.AddCountCommand(new CBuildCountCommand(*m_model, *collection, id, asked));
    return result;
}

// Makes a collection that draws on other collections, named in a list separated by semicolons.
// They are joined later by queued commands, not here.
bool CSkinModelFactory::OnForEachStart(const Attributes& attributes)
{
    m_parser->BeginContentRecording(nullptr);
    const char* sources = attributes.GetValue(ModelVocabulary::kCollectionId);
    if (sources == nullptr)
    {
        LogError("Cannot create \"foreach\" collection, collection_id field is empty.");
        return false;
    }
    if (!MayMakeObject())
        return SkipCollection();
    // Unlike in OnCollectionStart the id may be null, so it is tested before each use that needs
    // text.
    const char* id = attributes.GetValue(ModelVocabulary::kId);
    auto* collection = new CForEachSkinCollection(id);
    collection->ShareItemBudget(m_budget);
    m_pendingForEach = collection;
    m_pendingCollection = nullptr;
    if (const char* itemName = attributes.GetValue(ModelVocabulary::kItemName))
        collection->SetItemName(itemName);
    if (id != nullptr && *id != '\0')
        m_model->AddCollection(id, static_cast<DataModel::IConstCollection*>(collection), true);
    else
        m_model->AddDisconnectable(static_cast<Core::IDisconnect*>(collection), true);

    bool result = true;
    const Core::CCharString parameterId = CountParameterId(id);
    const int mask = GetExposure().GetMask(parameterId.GetString());
    if (mask != 0)
    {
        // The count follows from the sources, so the wrapper has a getter and no setter.
        auto* wrapper = new CConstCountWrapper(collection, &Containers::IConstCount::GetCount,
                                               &collection->GetCountChangedEventProvider(), nullptr, nullptr);
        // The default is the count at this moment, before the queued commands have added a source.
        // The maximum is 2 to the power 31, the nearest float to INT_MAX.
        wrapper->GetOwnedInfo().SetInfo(DescribeCount(parameterId.GetString(), 0.0f, 2147483648.0f,
                                                      static_cast<float>(collection->GetCount())));
        collection->SetCountObject(dynamic_cast<const void*>(wrapper));
        result = m_model->AddParam(parameterId.GetString(),
                                   static_cast<ISkinModel::TConstWrapper<float, ISkinModel::ParamInfo>*>(wrapper), mask,
                                   true);
    }
    const Core::CCharString list(sources);
    Core::CCharStringTokenizer tokens(list, ';');
    // Each token queues its own command, so "a;b" gives one AddSource for "a" and one for "b".
    for (tokens.Begin(); !tokens.IsEnd(); tokens.Next())
        m_commands.AddPreLinkCommand(new TConnectByRefWithIdCommand<CForEachSkinCollection, DataModel::IConstCollection>(
            GetDictionary(), collection, &CForEachSkinCollection::AddSource, tokens.GetToken().GetString()));
    return result;
}

// Returns true because leaving out the object is not a failure of the element.
bool CSkinModelFactory::SkipCollection()
{
    // The content is still recorded, so that it is not read as the model's own; no collection is pending
    // to receive it, so it goes at the end tag.
    m_pendingCollection = nullptr;
    m_pendingForEach = nullptr;
    return true;
}

// Closes the recording that the start handler opened, so it has to run once for each start tag.
ISkinCollectionItemFactory* CSkinModelFactory::CreateModelItemFactory()
{
    Containers::CNamedAttributes* attributes = nullptr;
    IParsedTemplate* content = m_parser->EndContentRecording(&attributes);
    // The parser gives the recorded attributes to the caller, and the factory has no use for them.
    delete attributes;
    if (content == nullptr)
        return nullptr;
    // With a parent model the items are aimed at the parent, not at the model this factory fills.
    ISkinModel& target = m_parent != nullptr ? *m_parent : *m_model;
    return new CSkinModelCollectionItemFactory(target, content, m_parser->GetPublicState(), m_budget);
}

bool CSkinModelFactory::OnCollectionEnd()
{
    if (ISkinCollectionItemFactory* factory = CreateModelItemFactory())
        SetCollectionItemFactory(factory);
    return true;
}

bool CSkinModelFactory::OnForEachEnd()
{
    if (ISkinCollectionItemFactory* factory = CreateModelItemFactory())
        SetForeachItemFactory(factory);
    return true;
}

// Takes over the factory in both cases: it goes to the pending collection or is deleted.
bool CSkinModelFactory::SetForeachItemFactory(ISkinCollectionItemFactory* factory)
{
    if (m_pendingForEach == nullptr)
    {
        delete factory;
        return true;
    }
    CForEachSkinCollection* collection = m_pendingForEach;
    // The pointer is cleared so that the factory of a later element cannot replace this one.
    m_pendingForEach = nullptr;
    collection->SetItemFactory(factory);
    return true;
}

bool CSkinModelFactory::SetCollectionItemFactory(ISkinCollectionItemFactory* factory)
{
    // This is the case after SkipCollection: the recorded content was turned into a factory, but
    // there is no collection to use it.
    if (m_pendingCollection == nullptr)
    {
        delete factory;
        return true;
    }
    CSkinCollection* collection = m_pendingCollection;
    m_pendingCollection = nullptr;
    collection->SetItemFactory(factory);
    return true;
}
} // namespace Orvak::SkinEngine
