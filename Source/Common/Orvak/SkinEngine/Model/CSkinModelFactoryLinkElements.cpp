// The full-pass handlers of links, connections, actions and the persistence and exposure lists.

#include "Orvak/Containers/CNamedAttributes.h"
#include "Orvak/CoreUtilities/TDestroyAdapter.h"
#include "Orvak/DataModel/Objects/CAction.h"
#include "Orvak/DataModel/Objects/CCaptureCurveLink.h"
#include "Orvak/DataModel/Objects/CCaptureParamConnection.h"
#include "Orvak/DataModel/Objects/CCaptureParamLink.h"
#include "Orvak/DataModel/Objects/CCaptureParamTimeLink.h"
#include "Orvak/DataModel/Objects/CCaptureParamToStringLink.h"
#include "Orvak/DataModel/Objects/CCaptureString.h"
#include "Orvak/DataModel/Objects/CCaptureStringLink.h"
#include "Orvak/DataModel/Objects/CMultipleCaptureCurveLink.h"
#include "Orvak/DataModel/Objects/CMultipleCaptureParamLink.h"
#include "Orvak/DataModel/Objects/CMultipleCaptureStringLink.h"
#include "Orvak/Math/IFunction.h"
#include "Orvak/Math/TNFunctionsAggregate.h"
#include "Orvak/SkinEngine/Formula/ParseFormula.h"
#include "Orvak/SkinEngine/Model/COpenUrlFunctionWrapperCommand.h"
#include "Orvak/SkinEngine/Model/CSkinModelFactory.h"
#include "Orvak/SkinEngine/Model/ISkinModel.h"
#include "Orvak/SkinEngine/Model/ISkinModelExposure.h"
#include "Orvak/SkinEngine/Model/ModelKeywords.h"
#include "Orvak/SkinEngine/Model/ModelVocabulary.h"
#include "Orvak/SkinEngine/Model/TConnectCommand.h"
#include "Orvak/SkinEngine/Parser/CSkinParser.h"

#include <cstring>
#include <memory>

namespace Orvak::SkinEngine
{
namespace LinkWords = ModelVocabulary;

namespace
{
bool AttributeIs(const Containers::IConstNamedAttributes& attributes, const char* name, const char* text)
{
    return Containers::CNamedAttributes::ValueEquals(attributes, name, text);
}

// Pairs a word of the language with the function that combines the sources of a multi-link.
struct SMuxKeyword
{
    const char* word;
    DataModel::Objects::MuxFunction function;
};

// The minus sign belongs to the word and is not parsed apart. Words are compared whole, so "<"
// does not match "<=" and the order of the entries does not matter.
const SMuxKeyword kMuxKeywords[] = {
    {"max", &DataModel::Objects::MuxMax},
    {"min", &DataModel::Objects::MuxMin},
    {"mean", &DataModel::Objects::MuxMean},
    {"-max", &DataModel::Objects::MuxMinusMax},
    {"-min", &DataModel::Objects::MuxMinusMin},
    {"-mean", &DataModel::Objects::MuxMinusMean},
    {"<", &DataModel::Objects::MuxIncreasing},
    {"<=", &DataModel::Objects::MuxNonDecreasing},
    {">", &DataModel::Objects::MuxDecreasing},
    {">=", &DataModel::Objects::MuxNonIncreasing},
    {"=", &DataModel::Objects::MuxEqual},
};

// How a parameter multi-link combines its sources; the mean for any other word.
DataModel::Objects::MuxFunction GetMuxFunction(const Containers::IConstNamedAttributes& attributes)
{
    // The comparison is exact and heeds case: "max" finds MuxMax, but "Max" finds nothing and ends
    // as the mean, as does a missing attribute.
    if (const char* word = attributes.GetValue(LinkWords::kMuxFunction))
        for (const SMuxKeyword& keyword : kMuxKeywords)
            if (std::strcmp(word, keyword.word) == 0)
                return keyword.function;
    return &DataModel::Objects::MuxMean;
}

// Hands a new link to the model, which disconnects it when cleared and deletes it when reset. Links are
// not in the dictionary: nothing refers to them by identifier.
template <class Link>
Link* HandOver(ISkinModel& model, Link* link)
{
    // From here on the model owns the link. The handlers can therefore return false halfway
    // through the setup without deleting it.
    model.AddDisconnectable(static_cast<DataModel::IDisconnectAndPause*>(link), true);
    return link;
}

// Queues the two ends of a link instead of looking them up at once, so an object may be named
// before the element that declares it has been read. The setters are taken from the common base,
// which lets one template serve links of different source and target types.
template <class Link, class Source, class Target>
void QueueEnds(CModelLinkingCommands& commands, ISkinDynamicObjectsDictionary& dictionary, Link* link,
               const Core::CCharString& from, const Core::CCharString& to)
{
    using Base = DataModel::TBaseCaptureObjectLink<Source, Target>;
    commands.AddLinkCommand(new TConnectCommand<Base, Source>(dictionary, link, &Base::SetSource, from.GetString()));
    commands.AddLinkCommand(new TConnectCommand<Base, Target>(dictionary, link, &Base::SetTarget, to.GetString()));
}
} // namespace

// Sets the pattern for the single links: read the ends, check that an object may be made, hand
// over a disabled link, queue its ends, then apply the attributes. A missing end is an error even
// when no object would be made.
bool CSkinModelFactory::OnParamLinkStart(const Attributes& attributes)
{
    Core::CCharString from;
    Core::CCharString to;
    if (!ReadLinkEnds(attributes, from, to))
        return false;
    if (!MayMakeObject())
        return true;
    auto* link = HandOver(*m_model, new DataModel::Objects::CCaptureParamLink(nullptr, nullptr));
    // Both ends are still null and the attributes unread, so the link is switched off first. The
    // enabled attribute is dealt with further down.
    link->SetEnabled(false);
    QueueEnds<DataModel::Objects::CCaptureParamLink, DataModel::CaptureParamSource, DataModel::CaptureParamTarget>(
        m_commands, GetDictionary(), link, from, to);
    link->SetModifyOnly(AttributeIs(attributes, LinkWords::kTriggerCondition, LinkWords::kModify));
    link->SetDiffMode(AttributeIs(attributes, LinkWords::kMode, LinkWords::kDiff));
    bool result = true;
    // A formula takes precedence: when it is present, the response curve attribute is not looked
    // at, even if the formula turns out to be invalid.
    if (const char* formula = attributes.GetValue(LinkWords::kFormula))
    {
        const char* variable = attributes.GetValue(LinkWords::kVariable);
        // The formula is parsed as a function of one variable, with a default name when the
        // attribute gives none. Null means that the text could not be parsed.
        Math::IFunction* mapping =
            ParseFunctionFormula(formula, variable != nullptr ? variable : LinkWords::kDefaultXVariable);
        if (mapping != nullptr)
            link->SetFunction(mapping, 1);
        else
        {
            LogInvalidFormula(LinkWords::kParamLink, attributes, "Cannot create curve for link, invalid formula.");
            // The failure is noted but does not end the handler, so errors in the remaining
            // attributes are found in the same pass.
            result = false;
        }
    }
    else
        link->SetResponseCurve(ReadResponseCurve(attributes, LinkWords::kResponseCurve));
    // The call stands to the left of the && so that it runs even when the result is already false.
    // Swapping the two would skip the attribute after a bad formula.
    result = ReadReverseAttribute(*link, attributes, nullptr) && result;
    result = ReadEnabledAttribute(*link, attributes, nullptr) && result;
    link->SetNormalized(AttributeIs(attributes, LinkWords::kNormalized, LinkWords::kTrue));
    // The mode parameter needs an id to be named by, and it is not added to a link whose
    // attributes failed.
    if (attributes.GetValue(LinkWords::kId) == nullptr || !result)
        return result;
    return AddModeParameter(attributes, *link);
}

// Differs from a link in that both ends are parameter targets, where a link has a source and a
// target.
bool CSkinModelFactory::OnParamConnectionStart(const Attributes& attributes)
{
    Core::CCharString first;
    Core::CCharString second;
    if (!ReadConnectionEnds(attributes, first, second))
        return false;
    if (!MayMakeObject())
        return true;
    using DataModel::Objects::CCaptureParamConnection;
    auto* connection = HandOver(*m_model, new CCaptureParamConnection(nullptr, nullptr));
    connection->SetEnabled(false);
    // QueueEnds does not fit here, because the setters are SetFirst and SetSecond and belong to
    // the connection class itself.
    m_commands.AddLinkCommand(new TConnectCommand<CCaptureParamConnection, DataModel::CaptureParamTarget>(
        GetDictionary(), connection, &CCaptureParamConnection::SetFirst, first.GetString()));
    m_commands.AddLinkCommand(new TConnectCommand<CCaptureParamConnection, DataModel::CaptureParamTarget>(
        GetDictionary(), connection, &CCaptureParamConnection::SetSecond, second.GetString()));
    connection->SetResponseCurve(ReadResponseCurve(attributes, LinkWords::kResponseCurve));
    connection->SetDiffMode(AttributeIs(attributes, LinkWords::kMode, LinkWords::kDiff));
    // The test is reversed: the connection is constrained unless the attribute holds the word for
    // false.
    connection->SetConstrained(!AttributeIs(attributes, LinkWords::kConstraint, LinkWords::kFalse));
    bool result = ReadReverseAttribute(*connection, attributes, nullptr);
    result = ReadEnabledAttribute(*connection, attributes, nullptr) && result;
    connection->SetNormalized(AttributeIs(attributes, LinkWords::kNormalized, LinkWords::kTrue));
    // Follows the same rule as OnParamLinkStart: an id and a clean result are both needed for a
    // mode parameter.
    if (attributes.GetValue(LinkWords::kId) == nullptr || !result)
        return result;
    return AddModeParameter(attributes, *connection);
}

// The ends have different types, a parameter as source and a string as target, so the link also
// needs rules for turning a number into text.
bool CSkinModelFactory::OnParamToStringLinkStart(const Attributes& attributes)
{
    Core::CCharString from;
    Core::CCharString to;
    if (!ReadLinkEnds(attributes, from, to))
        return false;
    if (!MayMakeObject())
        return true;
    auto* link = HandOver(*m_model, new DataModel::Objects::CCaptureParamToStringLink(nullptr, nullptr));
    link->SetEnabled(false);
    QueueEnds<DataModel::Objects::CCaptureParamToStringLink, DataModel::CaptureParamSource,
              DataModel::CaptureStringTarget>(m_commands, GetDictionary(), link, from, to);
    link->SetModifyOnly(AttributeIs(attributes, LinkWords::kTriggerCondition, LinkWords::kModify));
    bool result = ReadEnabledAttribute(*link, attributes, nullptr);
    // The text attributes are written into the conversion object that the link itself holds. They
    // are read even if the enabled attribute failed.
    return ReadValueTextAttributes(link->GetTextConversion(), attributes) && result;
}

// Has no mapping, reverse or mode attributes to read, so the enabled attribute alone decides the
// result once the link exists.
bool CSkinModelFactory::OnCurveLinkStart(const Attributes& attributes)
{
    Core::CCharString from;
    Core::CCharString to;
    if (!ReadLinkEnds(attributes, from, to))
        return false;
    if (!MayMakeObject())
        return true;
    auto* link = HandOver(*m_model, new DataModel::Objects::CCaptureCurveLink(nullptr, nullptr));
    link->SetEnabled(false);
    QueueEnds<DataModel::Objects::CCaptureCurveLink, DataModel::CaptureCurveSource, DataModel::CaptureCurveTarget>(
        m_commands, GetDictionary(), link, from, to);
    link->SetModifyOnly(AttributeIs(attributes, LinkWords::kTriggerCondition, LinkWords::kModify));
    return ReadEnabledAttribute(*link, attributes, nullptr);
}

// Takes the same steps as OnCurveLinkStart, with string ends in place of curve ends.
bool CSkinModelFactory::OnStringLinkStart(const Attributes& attributes)
{
    Core::CCharString from;
    Core::CCharString to;
    if (!ReadLinkEnds(attributes, from, to))
        return false;
    if (!MayMakeObject())
        return true;
    auto* link = HandOver(*m_model, new DataModel::Objects::CCaptureStringLink(nullptr, nullptr));
    link->SetEnabled(false);
    QueueEnds<DataModel::Objects::CCaptureStringLink, DataModel::CaptureStringSource, DataModel::CaptureStringTarget>(
        m_commands, GetDictionary(), link, from, to);
    link->SetModifyOnly(AttributeIs(attributes, LinkWords::kTriggerCondition, LinkWords::kModify));
    return ReadEnabledAttribute(*link, attributes, nullptr);
}

// Works like a parameter link, but over time: the model's timer provider drives it, and refresh
// time and duration replace the mapping attributes.
bool CSkinModelFactory::OnParamAnimatedLinkStart(const Attributes& attributes)
{
    Core::CCharString from;
    Core::CCharString to;
    if (!ReadLinkEnds(attributes, from, to))
        return false;
    if (!MayMakeObject())
        return true;
    // The timer provider is a constructor argument, so it is in place before the timing attributes
    // are applied.
    auto* link = HandOver(*m_model, new DataModel::Objects::CCaptureParamTimeLink(m_model->GetTimerProvider(),
                                                                                   nullptr, nullptr));
    link->SetEnabled(false);
    QueueEnds<DataModel::Objects::CCaptureParamTimeLink, DataModel::CaptureParamSource, DataModel::CaptureParamTarget>(
        m_commands, GetDictionary(), link, from, to);
    link->SetModifyOnly(AttributeIs(attributes, LinkWords::kTriggerCondition, LinkWords::kModify));
    bool result = ReadRefreshTime(*link, attributes, nullptr);
    // The value -1 stands for "not given", and the link then keeps the duration it was built with.
    // A written 250 is passed on, and so is 0.
    const int duration = Containers::CNamedAttributes::GetIntValue(attributes, LinkWords::kDurationMs, -1);
    if (duration != -1)
        link->SetDuration(duration);
    return ReadEnabledAttribute(*link, attributes, nullptr) && result;
}

// The ends of a multi-link are read by CreateMultiLinkCommands, not by ReadLinkEnds. The check for
// making objects comes first here, so a skipped element has no attribute examined.
bool CSkinModelFactory::OnParamMultiLinkStart(const Attributes& attributes)
{
    if (!MayMakeObject())
        return true;
    auto* link = HandOver(*m_model, new DataModel::Objects::CMultipleCaptureParamLink);
    link->SetEnabled(false);
    // A failure is kept for the return value, and the rest of the setup still runs.
    bool result = CreateMultiLinkCommands(attributes, *link);
    link->SetMuxFunction(GetMuxFunction(attributes));
    link->SetNormalized(AttributeIs(attributes, LinkWords::kNormalized, LinkWords::kTrue));
    result = ReadReverseAttribute(*link, attributes, nullptr) && result;
    // Presence is tested apart from the value because 0 is a usable limit. A written 0 turns the
    // limit on at 0, while a missing attribute leaves it as the link had it.
    if (attributes.GetValue(LinkWords::kTriggerMin) != nullptr)
    {
        link->SetUseTriggerMin(true);
        link->SetTriggerMin(Containers::CNamedAttributes::GetFloatValue(attributes, LinkWords::kTriggerMin, 0.0f));
    }
    // The two limits are independent, so an element may give either, both or neither.
    if (attributes.GetValue(LinkWords::kTriggerMax) != nullptr)
    {
        link->SetUseTriggerMax(true);
        link->SetTriggerMax(Containers::CNamedAttributes::GetFloatValue(attributes, LinkWords::kTriggerMax, 0.0f));
    }
    return result;
}

// Joins several curves into one through an operation. The result reports on the commands for the
// ends alone; having no operation is not an error.
bool CSkinModelFactory::OnCurveMultiLinkStart(const Attributes& attributes)
{
    if (!MayMakeObject())
        return true;
    auto* link = HandOver(*m_model, new DataModel::Objects::CMultipleCaptureCurveLink);
    link->SetEnabled(false);
    const bool result = CreateMultiLinkCommands(attributes, *link);
    // The handler owns the operation and frees it on return. The link gets a reference, so
    // SetOperation has to take what it needs during the call.
    std::unique_ptr<Math::TNFunctionsAggregate<Math::IFunction>> operation(CreateCurveOperation(attributes));
    if (operation != nullptr)
        link->SetOperation(*operation);
    return result;
}

bool CSkinModelFactory::OnStringMultiLinkStart(const Attributes& attributes)
{
    if (!MayMakeObject())
        return true;
    auto* link = HandOver(*m_model, new DataModel::Objects::CMultipleCaptureStringLink);
    link->SetEnabled(false);
    const bool result = CreateMultiLinkCommands(attributes, *link);
    // Without the attribute the link keeps its own separator. An empty text counts as given and is
    // passed on.
    if (const char* separator = attributes.GetValue(LinkWords::kSeparator))
        link->SetSeparator(separator);
    return result;
}

// Builds an action that opens a URL, in this order: id, exposure, function, address, then the
// objects. Each check returns before anything has been created, so a refused element leaves
// nothing to undo.
bool CSkinModelFactory::OnFunctionInvokeActionStart(const Attributes& attributes)
{
    Core::CCharString id;
    if (!RequireId(attributes, "Cannot create action, id field is empty.", id))
        return false;
    // An action that the exposure does not require is passed over as a success, and its other
    // attributes are not checked.
    if (!GetExposure().IsRequired(id.GetString()))
        return true;
    const char* function = attributes.GetValue(LinkWords::kFunction);
    if (function == nullptr || *function == '\0')
    {
        LogError("Cannot create action, 'function' field is empty.");
        return false;
    }
    // Opening a URL is the one function known here; any other name is logged and rejected.
    if (std::strcmp(function, LinkWords::kOpenUrl) != 0)
    {
        Core::CCharString message(function);
        message.Append(": unkown function", true);
        LogError(message.GetString());
        return false;
    }
    const char* url = attributes.GetValue(LinkWords::kArgUrl);
    if (url == nullptr)
    {
        LogError("Cannot create action, 'file_name' field is empty.");
        return false;
    }
    if (!MayMakeObject())
        return true;
    auto* command = new COpenUrlFunctionWrapperCommand;
    // The flag is false here, where HandOver passes true. The same command is also given to the
    // CAction below, so it has two holders.
    m_model->AddDisconnectable(static_cast<Core::IDisconnect*>(command), false);
    const size_t length = std::strlen(url);
    // The length test keeps a lone quote from counting as both the opening and the closing one.
    // Text without quotes is taken as the identifier of a string object and is looked up when the
    // link commands run.
    if (length >= 2 && url[0] == '\'' && url[length - 1] == '\'')
    {
        // A quoted text is the address itself.
        const Core::CCharString text(url + 1);
        Core::CCharString literal;
        // The text after the first quote still ends in the closing one, and the length cuts it
        // off. For 'abc' the full length is 5, so 3 characters are taken from abc' and abc
        // remains.
        literal.Append(text.GetString(), static_cast<int>(length - 2), true);
        auto* constant = new DataModel::Objects::CConstCaptureString(literal.GetString());
        // The command is connected to this constant, so the model takes it over to keep it alive
        // beyond this handler.
        m_model->TakeOwnership(new CoreUtilities::TDestroyAdapter<DataModel::Objects::CConstCaptureString>(constant));
        // A literal needs no lookup in the dictionary, so it is connected at once and not queued.
        command->Connect(*constant);
    }
    else
        m_commands.AddLinkCommand(new TConnectByRefCommand<COpenUrlFunctionWrapperCommand, CConstStringObject>(
            GetDictionary(), command, &COpenUrlFunctionWrapperCommand::Connect, url));
    m_model->AddAction(id.GetString(), new DataModel::Objects::CAction(command, 1), true);
    return true;
}

// Adds the listed ids to the persistent ones; an element without ids is accepted and does nothing.
bool CSkinModelFactory::OnPersistentObjectsStart(const Attributes& attributes)
{
    const char* ids = attributes.GetValue(LinkWords::kParamIds);
    // The object ids are a fallback for a missing attribute, not for an empty one: with empty
    // parameter ids present, the object ids are ignored.
    if (ids == nullptr)
        ids = attributes.GetValue(LinkWords::kObjectIds);
    if (ids != nullptr && *ids != '\0')
        AddPersistentId(ids);
    return true;
}

// Gathers the ids of all such elements into one list, held in m_exposedIds.
bool CSkinModelFactory::OnExposedObjectsStart(const Attributes& attributes)
{
    const char* ids = attributes.GetValue(LinkWords::kObjectIds);
    if (ids != nullptr && *ids != '\0')
    {
        // The separator is added before each further list but not before the first, so "a;b"
        // followed by "c" gives "a;b;c".
        if (m_exposedIds.GetLength() > 0)
            m_exposedIds.Append(";", true);
        m_exposedIds.Append(ids, true);
    }
    return true;
}
} // namespace Orvak::SkinEngine
