// What the link elements share: the connections of multi-links and the operations of curve multi-links.

#include "Orvak/Containers/CNamedAttributes.h"
#include "Orvak/Core/CCharStringTokenizer.h"
#include "Orvak/DataModel/TMultipleCaptureObjectLink.h"
#include "Orvak/Math/TFunctionsOperation.h"
#include "Orvak/SkinEngine/Model/CSkinModelFactory.h"
#include "Orvak/SkinEngine/Model/ModelVocabulary.h"
#include "Orvak/SkinEngine/Model/TConnectCommand.h"

#include <algorithm>
#include <cstring>
#include <string>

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

// Trims the blanks around each part but keeps each semicolon, so the number and order of parts
// stay the same. For example, " a ; b c ;" becomes "a;b c;": the blank inside "b c" is kept and
// the empty last part survives. A null list gives an empty string.
Core::CCharString CSkinModelFactory::WithoutBlanksAroundParts(const char* list)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; };
    std::string result;
    const std::string text = list != nullptr ? list : "";
    size_t start = 0;
    while (true)
    {
        // With no further semicolon, find answers npos, and the minimum turns that into the end of
        // the text. The last part is then handled like the others, and the exit test below can
        // compare with the size.
        const size_t end = std::min(text.find(';', start), text.size());
        size_t first = start;
        size_t last = end;
        while (first < last && blank(text[first]))
            ++first;
        // The first loop may already have moved first up to last. The last > first test then stops
        // this one at once, so a part made only of blanks becomes an empty part.
        while (last > first && blank(text[last - 1]))
            --last;
        result.append(text, first, last - first);
        // A semicolon at the very end lies before text.size(), so the loop runs once more with
        // start equal to the size and adds the empty part after it.
        if (end == text.size())
            break;
        result += ';';
        start = end + 1;
    }
    return Core::CCharString(result.c_str());
}

// Nothing is connected here. The identifiers are only queued as commands, because the objects they
// name may come later in the skin. When the link ends cannot be read, it answers false before any
// command is queued and before the enabled attribute is applied.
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
    // Sources are queued ahead of targets, each group in the order of its list.
    QueueListCommands<Link, Source>(m_commands, GetDictionary(), link, &Link::AddSource,
                                    WithoutBlanksAroundParts(from.GetString()));
    QueueListCommands<Link, Target>(m_commands, GetDictionary(), link, &Link::AddTarget,
                                    WithoutBlanksAroundParts(to.GetString()));
    return ReadEnabledAttribute(link, attributes, nullptr);
}

// The template body lives in this source file, so other files can only link against the pairs
// instantiated here. A new source and target pair needs its own line.
template bool CSkinModelFactory::CreateMultiLinkCommands(
    const Attributes&, DataModel::TMultipleCaptureObjectLink<DataModel::CaptureParamSource, DataModel::CaptureParamTarget>&);
template bool CSkinModelFactory::CreateMultiLinkCommands(
    const Attributes&, DataModel::TMultipleCaptureObjectLink<DataModel::CaptureCurveSource, DataModel::CaptureCurveTarget>&);
template bool CSkinModelFactory::CreateMultiLinkCommands(
    const Attributes&,
    DataModel::TMultipleCaptureObjectLink<DataModel::CaptureStringSource, DataModel::CaptureStringTarget>&);

// Makes a new object on each call and hands it to the caller. Null stands both for a missing
// function name and for an unknown one, so a caller cannot tell them apart from the result.
Math::TNFunctionsAggregate<Math::IFunction>* CSkinModelFactory::CreateCurveOperation(const Attributes& attributes)
{
    using Math::FunctionsLibrary::Difference;
    using Math::FunctionsLibrary::Division;
    using Math::FunctionsLibrary::Product;
    using Math::FunctionsLibrary::Sum;
    const char* name = attributes.GetValue(ModelVocabulary::kMuxFunction);
    if (name == nullptr)
        return nullptr;
    // The comparison is exact, so a sign with a blank next to it matches none of the four cases
    // and ends in the null below.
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
