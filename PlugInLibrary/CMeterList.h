#pragma once

#include <stdint.h>

#include <memory>
#include <string>
#include <vector>

class CProcess;

// The meters of an effect process: the values it last reported, held between refreshes so that the
// host asks the process at most every second tick. The effect layer reads and refreshes it; this
// library only builds it empty.
class CMeterList
{
public:
    // One meter as the host lists it.
    struct SMeter
    {
        std::string name;
        char type = 0;
        char attribute = 0;
        int32_t heldValue = 0;
        uint8_t readerTag = 0;
        uint8_t clipFlag = 0;
    };
    // One meter of the record form: only what a refresh keeps.
    struct SMeterRecord
    {
        int32_t heldValue = 0;
        uint8_t readerTag = 0;
        uint8_t clipFlag = 0;
    };

    CMeterList();
    CMeterList(const CMeterList&) = delete;
    CMeterList& operator=(const CMeterList&) = delete;
    ~CMeterList();

    uint32_t lastUpdateTime = 0; // a tick count
    int16_t recordCount = 0;
    CProcess* process = nullptr;
    std::unique_ptr<SMeterRecord[]> records;
    // The metering mode, taken from the process's type when the process attaches the list; 0 until then.
    int32_t pluginKind = 0;
    // The meters are held in the list of meters below, not in the records.
    bool objectMode = true;
    std::vector<std::unique_ptr<SMeter>> meters;
};
