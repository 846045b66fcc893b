/*
 * Keeps port connections in tables the caller owns, where 0 marks a free port and any other value
 * a connection. Connecting, disconnecting and the queries share one port check and then index the
 * table by port - 1. ConnectInput and ConnectOutput run the same steps and differ only in the
 * error for an occupied port. The stream format functions touch no table.
 */
#include "PlugInLibrary/PortConnections.h"

#include <cstring>

namespace PortConnections
{
namespace
{
constexpr int32_t kInputInUse = -7100;
constexpr int32_t kOutputInUse = -7101;
constexpr int32_t kBadStreamFormat = -7104;
constexpr int32_t kBadPort = -7106;
constexpr int32_t kPortNotConnected = -7107;
constexpr int16_t kDefaultFields[3] = {1, 2, 1};
constexpr float kDefaultRate = 44100.0f;

bool IsValidPort(int32_t port, const int32_t* table, int32_t count)
{
    return table != nullptr && port >= 1 && port <= count;
}

int32_t Connect(int32_t port, int32_t value, int32_t* table, int32_t count, int32_t inUse)
{
    if (!IsValidPort(port, table, count))
        return kBadPort;
    // A port holding 5 refuses 7, and 5 again as well, but takes 0.
    if (table[port - 1] != 0 && value != 0)
        return inUse;
    table[port - 1] = value;
    return 0;
}
} // namespace

void ResetConnectionTables(int32_t* inputs, int32_t* outputs, int32_t inputCount, int32_t outputCount)
{
    if (inputs != nullptr && inputCount > 0)
        std::memset(inputs, 0, sizeof(int32_t) * static_cast<size_t>(inputCount));
    if (outputs != nullptr && outputCount > 0)
        std::memset(outputs, 0, sizeof(int32_t) * static_cast<size_t>(outputCount));
}

int32_t GetDefaultStreamFormat(char* format)
{
    // Bytes 0 and 1 of the record are left as they were.
    std::memcpy(format + 2, kDefaultFields, sizeof kDefaultFields);
    std::memcpy(format + 8, &kDefaultRate, sizeof kDefaultRate);
    return 0;
}

int32_t CheckStreamFormat(const char* format)
{
    int16_t fields[3];
    float rate = 0;
    std::memcpy(fields, format + 2, sizeof fields);
    std::memcpy(&rate, format + 8, sizeof rate);
    // The rate is not compared with the default: 48000 passes.
    const bool matches = std::memcmp(fields, kDefaultFields, sizeof fields) == 0 && rate != 0;
    return matches ? 0 : kBadStreamFormat;
}

// An invalid port reads as not free, without an error, unlike in IsConnected.
int32_t IsConnectionFree(int32_t port, bool* free, const int32_t* table, int32_t count)
{
    *free = IsValidPort(port, table, count) && table[port - 1] == 0;
    return 0;
}

int32_t IsConnected(int32_t port, bool* connected, const int32_t* table, int32_t count)
{
    if (!IsValidPort(port, table, count))
        return kBadPort;
    *connected = table[port - 1] != 0;
    return 0;
}

int32_t Disconnect(int32_t port, int32_t* table, int32_t count)
{
    if (!IsValidPort(port, table, count))
        return kBadPort;
    if (table[port - 1] == 0)
        return kPortNotConnected;
    table[port - 1] = 0;
    return 0;
}

int32_t ConnectInput(int32_t port, int32_t value, int32_t* table, int32_t count)
{
    return Connect(port, value, table, count, kInputInUse);
}

int32_t ConnectOutput(int32_t port, int32_t value, int32_t* table, int32_t count)
{
    return Connect(port, value, table, count, kOutputInUse);
}
} // namespace PortConnections
