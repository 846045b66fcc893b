#include "Orvak/SkinEngine/Model/COpenUrlFunctionWrapperCommand.h"

#include "Orvak/System/ShellOpen.h"

namespace Orvak::SkinEngine
{
void COpenUrlFunctionWrapperCommand::Execute()
{
    // What the opener answers is not the action's concern.
    if (m_text != nullptr)
        System::ShellOpen(m_text->GetValue());
}

void COpenUrlFunctionWrapperCommand::Connect(CConstStringObject& text)
{
    m_text = &text;
}
} // namespace Orvak::SkinEngine
