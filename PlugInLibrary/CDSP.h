#pragma once

#include "Platform/CoreFoundation/CFBundle.h"
#include "Platform/HostInterface/HostFrameworks.h"
#include "Platform/HostInterface/HostInterface.h"

#include <stdint.h>

// A DSP-card process object: the plug-in's code placed on one DSP of the host, shared by the
// processes the engine connects to it. This is the part that the DSP processes, groups and types
// use; the objects that run code on a card derive from it. Each process connected to an object
// holds one use of it.
class CDSP : public SPIConnectionObject
{
public:
    CDSP() = default;
    CDSP(const CDSP&) = delete;
    CDSP& operator=(const CDSP&) = delete;
    virtual ~CDSP();

    // A 16-bit count: bit 15 set marks an object in a state that must not be deleted.
    [[nodiscard]] int16_t GetUseCount() const { return m_useCount; }
    void IncrementUseCount() { m_useCount = static_cast<int16_t>(m_useCount + 1); }
    // Answers the count left.
    int16_t DecrementUseCount() { return m_useCount = static_cast<int16_t>(m_useCount - 1); }

    virtual void Attach(SDSPRecord* dsp);
    virtual void Detach();
    [[nodiscard]] SDSPRecord* GetDSPObject() const { return m_dsp; }
    void SetOwnerValue(PIPointerWord value) { m_ownerValue = value; }
    [[nodiscard]] PIPointerWord GetOwnerValue() const { return m_ownerValue; }

    [[nodiscard]] virtual SDSIShell* GetShell();
    virtual int32_t LoadCode(CFBundleRef bundle, int16_t resourceId);
    // Initialises the shell again once no process uses the object.
    virtual int32_t ReinitializeShell();
    virtual void SetInputRouting(int16_t typeIndex, int16_t portNumber, int32_t port, int32_t value);
    virtual void SetOutputRouting(int16_t typeIndex, int16_t portNumber, int32_t port, int32_t value);
    virtual void SetInputRoutingDefault(int16_t typeIndex, int16_t portNumber, int32_t port);
    virtual void SetOutputRoutingDefault(int16_t typeIndex, int16_t portNumber, int32_t port);
    virtual void SetShellAddresses(int32_t x, int32_t y);
    virtual void SetShellValue7(int32_t value);

private:
    int16_t m_useCount = 0;
    SDSPRecord* m_dsp = nullptr;
    PIPointerWord m_ownerValue = 0;
};

// A new DSP-card process object for the DSP; null while this library has no card objects.
[[nodiscard]] CDSP* GetNewCProcessDSP(SDSPRecord* dsp);
