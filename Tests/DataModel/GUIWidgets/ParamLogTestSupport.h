/*
 * Records what happens to a parameter as a list of strings, which tests compare with an expected
 * sequence. Three listeners append to one list, so the order between different kinds of event is
 * kept.
 */
#pragma once

#include "Orvak/Core/TCommand.h"
#include "Orvak/DataModel/Objects/CCaptureParam.h"

#include <string>
#include <vector>

namespace OrvakTest
{
// A parameter's captures ("capture"), releases ("release") and values (thousandths), in order.
class CParamLog
{
public:
    explicit CParamLog(Orvak::DataModel::Objects::CCaptureParam& param);
    ~CParamLog();
    // Not copyable, because the listeners hold a pointer to this object.
    CParamLog(const CParamLog&) = delete;
    CParamLog& operator=(const CParamLog&) = delete;

    // Returns the entries and leaves the list empty, so each call covers only what happened since
    // the last.
    std::vector<std::string> Take() { return std::exchange(m_entries, {}); }

private:
    void OnCapture() { m_entries.emplace_back("capture"); }
    void OnRelease() { m_entries.emplace_back("release"); }
    void OnValue();

    Orvak::DataModel::Objects::CCaptureParam& m_param;
    std::vector<std::string> m_entries;
    Orvak::Core::TCommand<CParamLog> m_captureListener{this, &CParamLog::OnCapture};
    Orvak::Core::TCommand<CParamLog> m_releaseListener{this, &CParamLog::OnRelease};
    Orvak::Core::TCommand<CParamLog> m_valueListener{this, &CParamLog::OnValue};
};
} // namespace OrvakTest
