#pragma once

#include "Platform/HostInterface/HostInterface.h"

#include <stdint.h>

class CPlugIn;

// An input or output of a native plug-in, numbered from 1.
class CPlugInPort
{
public:
    CPlugInPort(CPlugIn* owner, int32_t index);
    CPlugInPort(const CPlugInPort&) = delete;
    CPlugInPort& operator=(const CPlugInPort&) = delete;
    virtual ~CPlugInPort();

    [[nodiscard]] virtual bool IsConnected();
    [[nodiscard]] virtual int32_t IsAvailable();
    virtual void Connect(PIPointerWord connection);
    virtual void Disconnect();
    // Clears the words given; -9007.
    virtual int32_t GetPortFormat(int32_t* first, int32_t* second);
    virtual int32_t PortQuery1();
    virtual int32_t PortQuery2();
    virtual int32_t PortQuery3();
    virtual int32_t PortQuery4();
    virtual int32_t PortQuery5();
    virtual int32_t PortQuery6();
    virtual int32_t PortQuery7();
    virtual int32_t PortQuery8();
    virtual int32_t PortQuery9();
    virtual void PortNotify();
    // Sends {1, owning plug-in, index}.
    virtual void PublishToHost();

    [[nodiscard]] CPlugIn* GetOwner() const { return m_owner; }
    [[nodiscard]] int32_t GetIndex() const { return m_index; }

private:
    PIPointerWord m_connection = 0;
    CPlugIn* m_owner;
    int32_t m_index;
};

// An input: index 0 takes the next number; it joins the owner's inputs and is announced as kind 4.
class CPlugInInput final : public CPlugInPort
{
public:
    CPlugInInput(CPlugIn* owner, int32_t index);
    ~CPlugInInput() override;
};

// An output, likewise, kind 5.
class CPlugInOutput final : public CPlugInPort
{
public:
    CPlugInOutput(CPlugIn* owner, int32_t index);
    ~CPlugInOutput() override;
};
