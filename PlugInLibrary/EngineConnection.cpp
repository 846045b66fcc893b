/*
 * Holds the engine server, engine object and instance counter as file-level values, each 0 until
 * its setter runs; the getters answer the last value set, without locking.
 */
#include "PlugInLibrary/EngineConnection.h"

namespace
{
int32_t g_engineServer = 0;
int32_t g_engineObject = 0;
int16_t g_instanceCounter = 0;
} // namespace

int32_t GetEngineServer()
{
    return g_engineServer;
}

int32_t GetEngineObject()
{
    return g_engineObject;
}

int16_t GetProcessInstanceCounter()
{
    return g_instanceCounter;
}

void SetEngineServer(int32_t server)
{
    g_engineServer = server;
}

void SetEngineObject(int32_t object)
{
    g_engineObject = object;
}

void SetProcessInstanceCounter(int16_t count)
{
    g_instanceCounter = count;
}
