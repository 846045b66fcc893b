// What the link elements share: the connections of multi-links and the operations of curve multi-links.

#include "Orvak/Containers/CNamedAttributes.h"
#include "Orvak/Core/CCharStringTokenizer.h"
#include "Orvak/DataModel/TMultipleCaptureObjectLink.h"
#include "Orvak/Math/TFunctionsOperation.h"
#include "Orvak/SkinEngine/Model/CSkinModelFactory.h"
#include "Orvak/SkinEngine/Model/ModelVocabulary.h"
#include "Orvak/SkinEngine/Model/TConnectCommand.h"

#include <cstring>

namespace Orvak::SkinEngine
{
namespace
{
// One command per part of the list, empty parts included: an empty identifier then fails at link time
// with its message, rather than vanishing.
template <class Link, class Object>
void QueueListCommands(CModelLinkingCommands& commands, ISkinDynamicObjectsDictionary& dictionary, Link& link,
                       void (Link::*operation)(Object*), const Core::CCharString& list)
{
    Core::CCharStringTokenizer parts(list, ';');
    for (parts.Begin(); !parts.IsEnd(); parts.Next())
        commands.AddLinkCommand(
            new TConnectCommand<Link, Object>(dictionary, &link, operation, parts.GetToken().GetString()));
}
} // namespace

template <class Source, class Target>
bool CSkinModelFactory::CreateMultiLinkCommands(const Attributes& attributes,
                                                DataModel::TMultipleCaptureObjectLink<Source, Target>& link)
{
    using Link = DataModel::TMultipleCaptureObjectLink<Source, Target>;
    link.SetModifyOnly(
        Containers::CNamedAttributes::ValueEquals(attributes, ModelVocabulary::kTriggerCondition, ModelVocabulary::kModify));
    Core::CCharString from;
    Core::CCharString to;
    if (!ReadLinkEnds(attributes, from, to))
        return false;
    QueueListCommands<Link, Source>(m_commands, GetDictionary(), link, &Link::AddSource, from);
    QueueListCommands<Link, Target>(m_commands, GetDictionary(), link, &Link::AddTarget, to);
    return ReadEnabledAttribute(link, attributes, nullptr);
}

template bool CSkinModelFactory::CreateMultiLinkCommands(
    const Attributes&, DataModel::TMultipleCaptureObjectLink<DataModel::CaptureParamSource, DataModel::CaptureParamTarget>&);
template bool CSkinModelFactory::CreateMultiLinkCommands(
    const Attributes&, DataModel::TMultipleCaptureObjectLink<DataModel::CaptureCurveSource, DataModel::CaptureCurveTarget>&);
template bool CSkinModelFactory::CreateMultiLinkCommands(
    const Attributes&,
    DataModel::TMultipleCaptureObjectLink<DataModel::CaptureStringSource, DataModel::CaptureStringTarget>&);

Math::TNFunctionsAggregate<Math::IFunction>* CSkinModelFactory::CreateCurveOperation(const Attributes& attributes)
{
    using Math::FunctionsLibrary::Difference;
    using Math::FunctionsLibrary::Division;
    using Math::FunctionsLibrary::Product;
    using Math::FunctionsLibrary::Sum;
    const char* name = attributes.GetValue(ModelVocabulary::kMuxFunction);
    if (name == nullptr)
        return nullptr;
    if (std::strcmp(name, "+") == 0)
        return new Math::TFunctionsOperation<&Sum>(0, false);
    if (std::strcmp(name, "-") == 0)
        return new Math::TFunctionsOperation<&Difference>(0, false);
    if (std::strcmp(name, "/") == 0)
        return new Math::TFunctionsOperation<&Division>(0, false);
    if (std::strcmp(name, "*") == 0)
        return new Math::TFunctionsOperation<&Product>(0, false);
    return nullptr;
}
} // namespace Orvak::SkinEngine
