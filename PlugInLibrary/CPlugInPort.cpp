/*
 * Implements the ports of a plug-in, with fixed default answers to the engine's queries and a
 * connection word that counts as connected when it is not 0. Inputs and outputs enter the owner's
 * list on construction and leave it on destruction, so the owner must outlive its ports.
 */
#include "PlugInLibrary/CPlugInPort.h"

#include "PlugInLibrary/CDAEError.h"
#include "PlugInLibrary/CPlugIn.h"
#include "PlugInLibrary/HostServiceMessages.h"

CPlugInPort::CPlugInPort(CPlugIn* owner, int32_t index)
    : m_owner(owner)
    , m_index(index)
{
}

CPlugInPort::~CPlugInPort() = default;

bool CPlugInPort::IsConnected()
{
    return m_connection != 0;
}

int32_t CPlugInPort::IsAvailable()
{
    return 1;
}

void CPlugInPort::Connect(PIPointerWord connection)
{
    m_connection = connection;
}

void CPlugInPort::Disconnect()
{
    m_connection = 0;
}

int32_t CPlugInPort::GetPortFormat(int32_t* first, int32_t* second)
{
    if (first != nullptr)
        *first = 0;
    if (second != nullptr)
        *second = 0;
    return kDAEErrNoRoutine;
}

int32_t CPlugInPort::PortQuery1()
{
    return 0;
}
int32_t CPlugInPort::PortQuery2()
{
    return kDAEErrNoRoutine;
}
int32_t CPlugInPort::PortQuery3()
{
    return kDAEErrNoRoutine;
}
int32_t CPlugInPort::PortQuery4()
{
    return kDAEErrNoRoutine;
}
int32_t CPlugInPort::PortQuery5()
{
    return kDAEErrNoRoutine;
}
int32_t CPlugInPort::PortQuery6()
{
    return kDAEErrNoRoutine;
}
int32_t CPlugInPort::PortQuery7()
{
    return kDAEErrNoRoutine;
}
int32_t CPlugInPort::PortQuery8()
{
    return kDAEErrNoRoutine;
}
int32_t CPlugInPort::PortQuery9()
{
    return 0;
}
void CPlugInPort::PortNotify() {}

void CPlugInPort::PublishToHost()
{
    CHostServiceMessage message;
    message.Add(PIPointerWord{1}).Add(m_owner).Add(PIPointerWord{m_index});
    message.Send(this);
}

CPlugInInput::CPlugInInput(CPlugIn* owner, int32_t index)
    : CPlugInPort(owner, index != 0 ? index : owner->inputs.GetCount() + 1)
{
    owner->inputs.Add(this);
    AnnounceCreation(this, kPIObjectInput);
}

CPlugInInput::~CPlugInInput()
{
    // The port leaves the list before its end is announced, so the owner no longer lists it by
    // then.
    GetOwner()->inputs.Remove(this);
    AnnounceDestruction(this);
}

CPlugInOutput::CPlugInOutput(CPlugIn* owner, int32_t index)
    : CPlugInPort(owner, index != 0 ? index : owner->outputs.GetCount() + 1)
{
    owner->outputs.Add(this);
    AnnounceCreation(this, kPIObjectOutput);
}

CPlugInOutput::~CPlugInOutput()
{
    GetOwner()->outputs.Remove(this);
    AnnounceDestruction(this);
}
