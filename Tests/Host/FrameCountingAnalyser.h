#pragma once

#include "Host/IHostedAnalyser.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace HostTest
{
// An analyser that only counts the frames it is given, with one output that reads nothing; the count
// may be read from other threads while the audio runs.
class CFrameCountingAnalyser : public Host::IHostedAnalyser
{
public:
    bool ReadState(const std::string&, std::string&) override { return true; }
    bool ApplyParameters(const Host::CHostOptions&, std::string&) override { return true; }
    bool SaveState(std::string&, std::string&) override { return true; }
    bool Start(double, std::string&) override { return true; }
    void SendControlChange(const Host::CControlChangeSetting&) override {}
    void RenderBlock(const float*, const float*, int frames) override { rendered += frames; }
    bool Stop(std::string&) override { return true; }
    std::vector<std::string> GetOutputNames() const override { return {"Level"}; }
    void ReadOutputs(std::vector<Host::COutputValue>& values) override { values.assign(1, Host::COutputValue{}); }

    std::atomic<int64_t> rendered{0};
};
} // namespace HostTest
