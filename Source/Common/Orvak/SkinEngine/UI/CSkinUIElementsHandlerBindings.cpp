// The elements handler's bindings of widgets to model objects by identifier: recorded while the elements
// open, resolved together when the skin's model is linked, undone when the skin data is reset.

#include "Orvak/Containers/IConstNamedAttributes.h"
#include "Orvak/Core/CCharString.h"
#include "Orvak/Core/IDisconnect.h"
#include "Orvak/Core/TIConnect.h"
#include "Orvak/DataModel/Controls/CParamViewerConfig.h"
#include "Orvak/DataModel/Objects/IAction.h"
#include "Orvak/SkinEngine/Model/ISkinModel.h"
#include "Orvak/SkinEngine/Model/TConnectCommand.h"
#include "Orvak/SkinEngine/UI/CGUISkinData.h"
#include "Orvak/SkinEngine/UI/CSkinUIElementsHandler.h"

namespace Orvak::SkinEngine
{
namespace
{
using DataModel::Objects::IConstAction;

// Moves the target back to a placeholder object of the skin's model, so that it stops listening to the
// object it was connected to before that object goes.
template <class Target, class Source>
class TConnectPlaceholder : public Core::IDisconnect
{
public:
    using Operation = void (Target::*)(Source&);

    TConnectPlaceholder(Target& target, Operation operation, Source& placeholder)
        : m_target(target), m_operation(operation), m_placeholder(placeholder)
    {
    }

    void Disconnect() override
    {
        Target& target = m_target;
        const Operation operation = m_operation;
        (target.*operation)(m_placeholder);
    }

private:
    Target& m_target;
    Operation m_operation;
    Source& m_placeholder;
};

// The text of the attribute made of the prefix and the base name; null when the element does not have it.
const char* BindingId(const Containers::IConstNamedAttributes& attributes, const char* prefix, const char* name)
{
    if (prefix == nullptr)
        return attributes.GetValue(name);
    Core::CCharString full(prefix);
    full.Append(name, false);
    return attributes.GetValue(full.GetString());
}

// The link command goes to the model factory, which runs it when the model is linked; the way back to
// the placeholder goes to the skin data, which runs it when it is reset.
template <class Target, class Source>
void RecordBinding(CSkinModelFactory& factory, CGUISkinData& skinData, Target& target,
                          void (Target::*operation)(Source&), Source& placeholder, const char* id)
{
    if (id == nullptr)
        return;
    factory.GetLinkingCommands().AddLinkCommand(
        new TConnectByRefCommand<Target, Source>(factory.GetDictionary(), &target, operation, id));
    skinData.AddConnection(new TConnectPlaceholder<Target, Source>(target, operation, placeholder));
}
} // namespace

void CSkinUIElementsHandler::ConnectParamById(Core::TIConnect<CParamObject>& target, const Attributes& attributes,
                                              const char* prefix)
{
    RecordBinding(m_modelFactory, m_skinData, target, &Core::TIConnect<CParamObject>::Connect,
                  *m_skinData.GetModel().GetNotFoundParam(), BindingId(attributes, prefix, "param_id"));
}

void CSkinUIElementsHandler::ConnectConstParamById(Core::TIConnect<CConstParamObject>& target,
                                                   const Attributes& attributes)
{
    CConstParamObject& placeholder = *m_skinData.GetModel().GetNotFoundParam();
    RecordBinding(m_modelFactory, m_skinData, target, &Core::TIConnect<CConstParamObject>::Connect, placeholder,
                  attributes.GetValue("param_id"));
}

void CSkinUIElementsHandler::ConnectParamInfoById(DataModel::Controls::CParamViewerConfig& target,
                                                  const Attributes& attributes, const char* prefix)
{
    RecordBinding(m_modelFactory, m_skinData, target, &DataModel::Controls::CParamViewerConfig::SetParamInfo,
                  m_skinData.GetModel().GetNotFoundParam()->GetInfo(),
                  BindingId(attributes, prefix, "param_info_id"));
}

void CSkinUIElementsHandler::ConnectConstCurveById(Core::TIConnect<CConstCurveObject>& target,
                                                   const Attributes& attributes, const char* prefix)
{
    CConstCurveObject& placeholder = *m_skinData.GetModel().GetNotFoundCurve();
    RecordBinding(m_modelFactory, m_skinData, target, &Core::TIConnect<CConstCurveObject>::Connect, placeholder,
                  BindingId(attributes, prefix, "curve_id"));
}

void CSkinUIElementsHandler::ConnectStringById(Core::TIConnect<CStringObject>& target, const Attributes& attributes,
                                               const char* prefix)
{
    RecordBinding(m_modelFactory, m_skinData, target, &Core::TIConnect<CStringObject>::Connect,
                  *m_skinData.GetModel().GetNotFoundString(), BindingId(attributes, prefix, "string_id"));
}

void CSkinUIElementsHandler::ConnectConstStringById(Core::TIConnect<CConstStringObject>& target,
                                                    const Attributes& attributes, const char* prefix)
{
    CConstStringObject& placeholder = *m_skinData.GetModel().GetNotFoundString();
    RecordBinding(m_modelFactory, m_skinData, target, &Core::TIConnect<CConstStringObject>::Connect, placeholder,
                  BindingId(attributes, prefix, "string_id"));
}

void CSkinUIElementsHandler::ConnectConstSurfaceById(Core::TIConnect<CConstSurfaceObject>& target,
                                                     const Attributes& attributes)
{
    CConstSurfaceObject& placeholder = *m_skinData.GetModel().GetNotFoundSurface();
    RecordBinding(m_modelFactory, m_skinData, target, &Core::TIConnect<CConstSurfaceObject>::Connect, placeholder,
                  attributes.GetValue("surface_id"));
}

void CSkinUIElementsHandler::ConnectActionById(Core::TIConnect<IConstAction>& target, const Attributes& attributes)
{
    const char* id = attributes.GetValue("action");
    if (id == nullptr)
        id = attributes.GetValue("action_id");
    IConstAction& placeholder = *m_skinData.GetModel().GetNotFoundAction();
    RecordBinding(m_modelFactory, m_skinData, target, &Core::TIConnect<IConstAction>::Connect, placeholder, id);
}
} // namespace Orvak::SkinEngine
