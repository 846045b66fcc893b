#pragma once

#include <stdint.h>

#include <memory>
#include <string>
#include <vector>

class CProcess;

// The meters of an effect process: the values it last reported, held between refreshes so that the
// process fills its meters at most every second tick, and so that a reader sees a peak that another
// reader's refresh would have hidden. Meter indexes count from 1; an index outside 1..count names
// no meter and reads nothing.
class CMeterList
{
public:
    struct SMeter
    {
        std::string name;
        char type = 0;
        char attribute = 0;
        int32_t heldValue = 0;
        uint8_t readerTag = 0;
        uint8_t clipFlag = 0;
    };

    CMeterList();
    CMeterList(const CMeterList&) = delete;
    CMeterList& operator=(const CMeterList&) = delete;
    ~CMeterList();

    // Keeps the process and its type's plug-in kind.
    void SetProcess(CProcess* process);
    void AddMeter(const char* name, char type, char attribute);
    [[nodiscard]] int32_t GetCount() const { return static_cast<int32_t>(m_meters.size()); }
    // Null outside 1..count.
    [[nodiscard]] SMeter* GetMeter(int32_t index) const;
    [[nodiscard]] int32_t CountOfType(char type) const;
    // The index of the n-th meter of the type; 0 when there is none.
    [[nodiscard]] int32_t IndexOfType(char type, int32_t n) const;
    // Refreshes and reads: index -1 reads every meter into the arrays, an index n one meter into out.
    // The arrays hold one entry per meter. An index naming no meter sets out to 0 and refreshes
    // nothing.
    void Update(uint8_t tag, int32_t* values, uint8_t* clips, int32_t index, int32_t* out, bool reset);

private:
    [[nodiscard]] bool IsRefreshDue(uint32_t now) const;
    void Refresh(uint8_t tag, int32_t* values, const uint8_t* clips, int32_t index, int32_t* out);

    uint32_t m_lastUpdateTime = 0; // in ticks
    CProcess* m_process = nullptr;
    int32_t m_plugInKind = 0;
    std::vector<std::unique_ptr<SMeter>> m_meters;
};
