#pragma once

#include <stdint.h>

// The bundle's connection to the host engine: the engine server, the engine object (the handle that
// also serves as the task of every control listener) and the count of processes created so far.
// 0 means not reachable. The process group sets them; processes read them.
[[nodiscard]] int32_t GetEngineServer();
[[nodiscard]] int32_t GetEngineObject();
[[nodiscard]] int16_t GetProcessInstanceCounter();
void SetEngineServer(int32_t server);
void SetEngineObject(int32_t object);
void SetProcessInstanceCounter(int16_t count);
