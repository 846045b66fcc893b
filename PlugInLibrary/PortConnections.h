#pragma once

#include <stdint.h>

// The connection tables of a plug-in's ports and its stream format, for effect processes that keep
// their own: one 32-bit connection value per port, ports numbered from 1, a valid port lying in
// 1 .. count. A stream format record holds three 16-bit fields at bytes 2, 4 and 6 and a 32-bit
// floating-point rate at byte 8.
namespace PortConnections
{
void ResetConnectionTables(int32_t* inputs, int32_t* outputs, int32_t inputCount, int32_t outputCount);
// 1, 2, 1 and 44100; answers 0.
int32_t GetDefaultStreamFormat(char* format);
// 0 for the fields 1, 2, 1 and a rate other than 0; otherwise -7104.
int32_t CheckStreamFormat(const char* format);
// True when the port is valid and free; answers 0.
int32_t IsConnectionFree(int32_t port, bool* free, const int32_t* table, int32_t count);
// -7106 for an invalid port.
int32_t IsConnected(int32_t port, bool* connected, const int32_t* table, int32_t count);
// -7106 for an invalid port, -7107 for a free one.
int32_t Disconnect(int32_t port, int32_t* table, int32_t count);
// -7106 for an invalid port; -7100 (inputs) or -7101 (outputs) for a connected port given another
// connection; a value of 0 frees the port.
int32_t ConnectInput(int32_t port, int32_t value, int32_t* table, int32_t count);
int32_t ConnectOutput(int32_t port, int32_t value, int32_t* table, int32_t count);
} // namespace PortConnections
