#pragma once

#include "PlugInLibrary/CObjectList.h"
#include "Platform/HostInterface/HostInterface.h"

#include <stdint.h>

#include <memory>

class CPlugInData;
class CPlugInPort;
class CPlugInWorker;

// The objects an engine keeps for its defaults, which a plug-in hands out for what it lacks.
struct SEngineDefaults
{
    CPlugInPort* port;
    CPlugInData* data;
    void* object;
};

// A name the engine asks for: a text buffer and its length.
struct SNameText
{
    char* text;
    int32_t length;
};

// An instance as the host engine sees it natively: its inputs, outputs, data blocks and workers,
// published to the host service interface (announced as kind 3). The many questions the engine may
// ask have fixed answers here.
class CPlugIn
{
public:
    explicit CPlugIn(const SPIPlugInDescriptor& descriptor);
    CPlugIn(const CPlugIn&) = delete;
    CPlugIn& operator=(const CPlugIn&) = delete;
    virtual ~CPlugIn();

    [[nodiscard]] virtual const SPIPlugInDescriptor* GetInfo();
    [[nodiscard]] virtual int32_t GetInputPortCount();
    // The current count (or a negative one) only republishes; another needs CanChangeInputPorts
    // (-7152), and a port that cannot be made or found answers -9013.
    virtual int32_t SetInputPortCount(int32_t count);
    // The port at the 1-based position, else the engine's default port.
    [[nodiscard]] virtual CPlugInPort* GetInputPort(int32_t position);
    [[nodiscard]] virtual int32_t GetOutputPortCount();
    virtual int32_t SetOutputPortCount(int32_t count);
    [[nodiscard]] virtual CPlugInPort* GetOutputPort(int32_t position);
    [[nodiscard]] virtual int32_t GetNumDataObjects();
    [[nodiscard]] virtual CPlugInData* GetDataObject(int32_t position);
    [[nodiscard]] virtual void* GetExtension();
    virtual int32_t NativeQuery1();
    virtual int32_t NativeQuery2();
    // An empty text of the record's length.
    virtual int32_t GetNameText1(int32_t value, SNameText* name);
    virtual int32_t NativeQuery3(int32_t value, uint8_t* out);
    virtual int32_t NativeQuery4();
    virtual int32_t NativeQuery5();
    virtual int32_t NativeQuery6();
    virtual void NativeNotify1();
    virtual void NativeNotify2();
    virtual void NativeNotify3();
    virtual void NativeNotify4();
    virtual void NativeNotify5();
    virtual void NativeNotify6();
    virtual int32_t NativeQuery7();
    virtual int32_t NativeQuery8();
    virtual int32_t NativeQuery9();
    virtual int32_t NativeQuery10();
    virtual int32_t NativeQuery11();
    virtual int32_t NativeQuery12();
    virtual int32_t NativeQuery13();
    virtual int32_t NativeQuery14(int32_t key, int32_t value);
    virtual int32_t NativeQuery15();
    virtual int32_t NativeQuery16();
    virtual int32_t NativeQuery17();
    virtual int32_t GetNameText2(int32_t value, SNameText* name);
    virtual int32_t NativeQuery18();
    virtual int32_t NativeQuery19();
    virtual int32_t NativeQuery20();
    virtual int32_t NativeQuery21();
    virtual void NativeNotify7();
    virtual int32_t NativeQuery22();
    // Four blanks.
    virtual uint32_t NativeQuery23();
    virtual int32_t GetNameText3(int32_t value, SNameText* name);
    virtual int32_t NativeQuery24();
    virtual int32_t NativeQuery25();
    virtual int32_t NativeQuery26();
    virtual int32_t NativeQuery27();
    virtual int32_t NativeQuery28();
    virtual int32_t NativeQuery29();
    virtual int32_t NativeQuery30();
    virtual int32_t NativeQuery31();
    virtual int32_t NativeQuery32();
    virtual int32_t NativeQuery33();
    virtual int32_t NativeQuery34();
    // Every port, worker and data block, then the topology, between an update's begin and end.
    virtual void PublishToHost();
    // Sends 2 at the beginning of an update and 3 at its end.
    virtual void NotifyUpdate(bool begin);
    virtual int32_t NativeQuery35(int32_t a, int32_t b, int32_t* out);
    virtual int32_t NativeQuery36(int32_t a, int32_t b, int32_t* out);
    virtual int32_t NativeQuery37();
    // Clears five words of the record from its ninth.
    virtual int32_t NativeQuery38(int32_t value, int32_t* record);
    virtual int32_t NativeQuery39(int32_t* out);
    // The engine's defaults; -9060 without an engine.
    [[nodiscard]] virtual CPlugInPort* GetEngineDefaultPort();
    [[nodiscard]] virtual CPlugInData* GetEngineDefaultData();
    [[nodiscard]] virtual void* GetEngineDefaultObject();
    [[nodiscard]] virtual bool CanChangeInputPorts();
    [[nodiscard]] virtual CPlugInPort* CreateInputPort(int32_t index);
    [[nodiscard]] virtual bool CanChangeOutputPorts();
    [[nodiscard]] virtual CPlugInPort* CreateOutputPort(int32_t index);

    void SetEngine(SEngineDefaults* engine) { m_engine = engine; }

    TObjectList<CPlugInPort> inputs;
    TObjectList<CPlugInPort> outputs;
    TObjectList<CPlugInData> dataObjects;
    TObjectList<CPlugInWorker> workers;

private:
    int32_t SetPortCount(TObjectList<CPlugInPort>& ports, int32_t count, bool canChange, int32_t refusal,
        bool input);

    SPIPlugInDescriptor m_descriptor;
    SEngineDefaults* m_engine = nullptr;
};
