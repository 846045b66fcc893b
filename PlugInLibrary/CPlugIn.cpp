/*
 * Supplies a plug-in's default behaviour: it keeps the port lists, resizes them when that is
 * permitted, and answers most host queries with a neutral value or an error code. Lookups by
 * position fall back to the engine's default objects and throw when there is no engine. Setting a
 * port count ends by publishing the whole plug-in to the host, with its parts and topology sent
 * between a begin and an end message. Both permission calls answer false here, so the counts stay
 * fixed unless that answer changes.
 */
#include "PlugInLibrary/CPlugIn.h"

#include "PlugInLibrary/CDAEError.h"
#include "PlugInLibrary/CPlugInData.h"
#include "PlugInLibrary/CPlugInPort.h"
#include "PlugInLibrary/CPlugInWorker.h"
#include "PlugInLibrary/HostServiceMessages.h"

#include <cstring>
#include <new>

namespace
{
constexpr int32_t kNothingToServe = -9060;
constexpr int32_t kNoPort = -9013;
constexpr int32_t kNoQuery = -7026;
constexpr uint32_t kFourBlanks = 0x20202020;

// Clears the whole buffer, not just its first byte. A missing name, missing text or a length of 0
// or less is accepted, and the answer is 0 either way.
int32_t EmptyName(SNameText* name)
{
    if (name != nullptr && name->text != nullptr && name->length > 0)
        std::memset(name->text, 0, static_cast<size_t>(name->length));
    return 0;
}
} // namespace

CPlugIn::CPlugIn(const SPIPlugInDescriptor& descriptor)
    : m_descriptor(descriptor)
{
    AnnounceCreation(this, kPIObjectPlugIn);
}

CPlugIn::~CPlugIn()
{
    // Ports, workers and data blocks leave the lists in their own destructors; the plug-in's own are
    // deleted by whoever made them.
    AnnounceDestruction(this);
}

const SPIPlugInDescriptor* CPlugIn::GetInfo()
{
    return &m_descriptor;
}

int32_t CPlugIn::GetInputPortCount()
{
    return inputs.GetCount();
}

// Ports are added and removed at the end, so the remaining ones keep their positions: going from 2
// to 4 creates 3 and 4, going back deletes 4 and then 3. A negative count changes nothing and
// answers 0. An unchanged count needs no permission but is still published.
int32_t CPlugIn::SetPortCount(TObjectList<CPlugInPort>& ports, int32_t count, bool canChange, int32_t refusal,
    bool input)
{
    if (count < 0)
        return 0;
    if (count != ports.GetCount() && !canChange)
        return refusal;
    while (ports.GetCount() < count)
    {
        const int32_t index = ports.GetCount() + 1;
        CPlugInPort* port = input ? CreateInputPort(index) : CreateOutputPort(index);
        // Returning here skips publishing, and ports already added by this call stay in the list.
        if (port == nullptr)
            return kNoPort;
        ports.Add(port);
    }
    while (ports.GetCount() > count)
    {
        CPlugInPort* port = ports.GetAt(ports.GetCount());
        if (port == nullptr)
            return kNoPort;
        // Removed before deletion so that the list never holds a dead port. The port's destructor
        // may then remove it again, which the list ignores.
        ports.Remove(port);
        delete port;
    }
    PublishToHost();
    return 0;
}

int32_t CPlugIn::SetInputPortCount(int32_t count)
{
    // The permission call is made only for a real change, because an equal count already satisfies
    // the test.
    return SetPortCount(inputs, count, count == inputs.GetCount() || CanChangeInputPorts(), kDAEErrCannotSetInputs,
        true);
}

// Positions start at 1. Any other position without a port gets the engine's default port, so an
// out-of-range request throws only when no engine is set. Output ports and data objects are looked
// up the same way.
CPlugInPort* CPlugIn::GetInputPort(int32_t position)
{
    CPlugInPort* port = inputs.GetAt(position);
    return port != nullptr ? port : GetEngineDefaultPort();
}

int32_t CPlugIn::GetOutputPortCount()
{
    return outputs.GetCount();
}

int32_t CPlugIn::SetOutputPortCount(int32_t count)
{
    return SetPortCount(outputs, count, count == outputs.GetCount() || CanChangeOutputPorts(),
        kDAEErrCannotSetOutputs, false);
}

CPlugInPort* CPlugIn::GetOutputPort(int32_t position)
{
    CPlugInPort* port = outputs.GetAt(position);
    return port != nullptr ? port : GetEngineDefaultPort();
}

int32_t CPlugIn::GetNumDataObjects()
{
    return dataObjects.GetCount();
}

CPlugInData* CPlugIn::GetDataObject(int32_t position)
{
    CPlugInData* data = dataObjects.GetAt(position);
    return data != nullptr ? data : GetEngineDefaultData();
}

void* CPlugIn::GetExtension()
{
    return GetEngineDefaultObject();
}

// Default answers: 0 where there is nothing to report, an error code where the caller must learn
// that the routine or chunk does not exist. Output parameters are cleared when given, so the
// caller never reads an unset value.
int32_t CPlugIn::NativeQuery1() { return 0; }
int32_t CPlugIn::NativeQuery2() { return 0; }
int32_t CPlugIn::GetNameText1(int32_t, SNameText* name) { return EmptyName(name); }
int32_t CPlugIn::NativeQuery3(int32_t, uint8_t* out)
{
    if (out != nullptr)
        *out = 0;
    return 0;
}
int32_t CPlugIn::NativeQuery4() { return 0; }
int32_t CPlugIn::NativeQuery5() { return 0; }
int32_t CPlugIn::NativeQuery6() { return 0; }
void CPlugIn::NativeNotify1() {}
void CPlugIn::NativeNotify2() {}
void CPlugIn::NativeNotify3() {}
void CPlugIn::NativeNotify4() {}
void CPlugIn::NativeNotify5() {}
void CPlugIn::NativeNotify6() {}
int32_t CPlugIn::NativeQuery7() { return 0; }
int32_t CPlugIn::NativeQuery8() { return kDAEErrNoRoutine; }
int32_t CPlugIn::NativeQuery9() { return 0; }
int32_t CPlugIn::NativeQuery10() { return kDAEErrNoRoutine; }
int32_t CPlugIn::NativeQuery11() { return 0; }
int32_t CPlugIn::NativeQuery12() { return kDAEErrNoRoutine; }
int32_t CPlugIn::NativeQuery13() { return kDAEErrNoRoutine; }
// Hands the proposed value back unchanged.
int32_t CPlugIn::NativeQuery14(int32_t, int32_t value) { return value; }
int32_t CPlugIn::NativeQuery15() { return kDAEErrNoRoutine; }
int32_t CPlugIn::NativeQuery16() { return kDAEErrNoRoutine; }
int32_t CPlugIn::NativeQuery17() { return kDAEErrNoRoutine; }
int32_t CPlugIn::GetNameText2(int32_t, SNameText* name) { return EmptyName(name); }
int32_t CPlugIn::NativeQuery18() { return 0; }
int32_t CPlugIn::NativeQuery19() { return 0; }
int32_t CPlugIn::NativeQuery20() { return 0; }
int32_t CPlugIn::NativeQuery21() { return 0; }
void CPlugIn::NativeNotify7() {}
int32_t CPlugIn::NativeQuery22() { return 0; }
// Four ASCII spaces, a blank four-character code rather than 0.
uint32_t CPlugIn::NativeQuery23() { return kFourBlanks; }
int32_t CPlugIn::GetNameText3(int32_t, SNameText* name) { return EmptyName(name); }
int32_t CPlugIn::NativeQuery24() { return 0; }
int32_t CPlugIn::NativeQuery25() { return kDAEErrNoChunk; }
int32_t CPlugIn::NativeQuery26() { return kDAEErrNoChunk; }
int32_t CPlugIn::NativeQuery27() { return 0; }
int32_t CPlugIn::NativeQuery28() { return 0; }
int32_t CPlugIn::NativeQuery29() { return 0; }
int32_t CPlugIn::NativeQuery30() { return 0; }
int32_t CPlugIn::NativeQuery31() { return 0; }
int32_t CPlugIn::NativeQuery32() { return 0; }
int32_t CPlugIn::NativeQuery33() { return 0; }
int32_t CPlugIn::NativeQuery34() { return 0; }

void CPlugIn::PublishToHost()
{
    // Gathers the data objects of all workers. The list takes each object once, so one shared by
    // two workers is published a single time.
    TObjectList<CPlugInData> data;
    for (CPlugInWorker* worker : workers)
    {
        for (CPlugInData* object : worker->dataObjects)
            data.Add(object);
    }
    // The order matters: begin, then ports, workers and data, then the topology that lists the
    // ports and workers, and last the end message.
    NotifyUpdate(true);
    for (CPlugInPort* port : inputs)
        port->PublishToHost();
    for (CPlugInPort* port : outputs)
        port->PublishToHost();
    for (CPlugInWorker* worker : workers)
        worker->PublishToHost();
    for (CPlugInData* object : data)
        object->PublishToHost();
    // The leading 1 marks the topology, as 2 and 3 mark begin and end. The descriptor's words come
    // before its pointers, then inputs, outputs and workers; keep this sequence, since the fields
    // are added without labels.
    CHostServiceMessage topology;
    topology.Add(PIPointerWord{1});
    for (int32_t word : m_descriptor.words)
        topology.Add(PIPointerWord{word});
    for (void* pointer : m_descriptor.pointers)
        topology.Add(pointer);
    topology.AddList(inputs);
    topology.AddList(outputs);
    topology.AddList(workers);
    topology.Send(this);
    NotifyUpdate(false);
}

void CPlugIn::NotifyUpdate(bool begin)
{
    CHostServiceMessage message;
    message.Add(PIPointerWord{begin ? 2 : 3});
    message.Send(this);
}

int32_t CPlugIn::NativeQuery35(int32_t, int32_t, int32_t* out)
{
    if (out != nullptr)
        *out = 0;
    return 0;
}

int32_t CPlugIn::NativeQuery36(int32_t, int32_t, int32_t* out)
{
    if (out != nullptr)
        *out = 0;
    return 0;
}

int32_t CPlugIn::NativeQuery37() { return 0; }

int32_t CPlugIn::NativeQuery38(int32_t, int32_t* record)
{
    // Clears elements 8 to 12, bytes 32 to 51, and leaves the first eight alone. The record must
    // therefore have room for at least 13 values.
    if (record != nullptr)
        std::memset(record + 8, 0, 5 * sizeof(int32_t));
    return 0;
}

// Clears the output and still answers an error, so the zero is not a result.
int32_t CPlugIn::NativeQuery39(int32_t* out)
{
    if (out != nullptr)
        *out = 0;
    return kNoQuery;
}

// Reached when a lookup finds nothing at its position. The engine must be set by then; its port is
// returned as it stands, without a null test.
CPlugInPort* CPlugIn::GetEngineDefaultPort()
{
    if (m_engine == nullptr)
        throw CDAEError(kNothingToServe);
    return m_engine->port;
}

CPlugInData* CPlugIn::GetEngineDefaultData()
{
    if (m_engine == nullptr)
        throw CDAEError(kNothingToServe);
    return m_engine->data;
}

void* CPlugIn::GetEngineDefaultObject()
{
    if (m_engine == nullptr)
        throw CDAEError(kNothingToServe);
    return m_engine->object;
}

// While this is false, asking for a different number of inputs answers kDAEErrCannotSetInputs and
// leaves the list untouched.
bool CPlugIn::CanChangeInputPorts()
{
    return false;
}

// The index is the position the port will take, counted from 1. Running out of memory gives null,
// which SetPortCount reports as -9013. The port must come from new, because SetPortCount removes
// ports with delete.
CPlugInPort* CPlugIn::CreateInputPort(int32_t index)
{
    return new (std::nothrow) CPlugInInput(this, index);
}

bool CPlugIn::CanChangeOutputPorts()
{
    return false;
}

// Follows the same rules as CreateInputPort: null on lack of memory, and a port that delete can
// free.
CPlugInPort* CPlugIn::CreateOutputPort(int32_t index)
{
    return new (std::nothrow) CPlugInOutput(this, index);
}
