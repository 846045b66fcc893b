#pragma once

#include "PlugInLibrary/CObjectList.h"
#include "Platform/HostInterface/HostInterface.h"

class CPlugIn;
class CPlugInData;
class CPlugInPort;

// What the engine runs for a native plug-in: the process callback with the ports and data blocks it
// reads. It joins its owner's workers and is announced as kind 7.
class CPlugInWorker
{
public:
    CPlugInWorker(CPlugIn* owner, PIProcessCallback callback, void* context);
    CPlugInWorker(const CPlugInWorker&) = delete;
    CPlugInWorker& operator=(const CPlugInWorker&) = delete;
    virtual ~CPlugInWorker();

    // Sends {6, callback, 4, then each of the four lists as (count, objects...), context, word}.
    virtual void PublishToHost();

    TObjectList<CPlugInData> dataObjects;
    TObjectList<CPlugInPort> inputs;
    TObjectList<CPlugInPort> outputs;
    TObjectList<void> others; // stays empty here

    [[nodiscard]] PIProcessCallback GetCallback() const { return m_callback; }

private:
    CPlugIn* m_owner;
    PIProcessCallback m_callback;
    void* m_context;
    PIPointerWord m_word = 0;
};
