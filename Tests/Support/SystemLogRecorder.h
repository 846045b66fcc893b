#pragma once

#include "Platform/Foundation/SystemLog.h"

#include <mutex>
#include <string>
#include <vector>

namespace OrvakTest
{
// Keeps what is written to the system's log while it lives, from any thread, instead of letting it
// reach standard error.
class CSystemLogRecorder
{
public:
    CSystemLogRecorder()
    {
        Platform::Foundation::SetSystemLogWatcher([this](const std::string& message) {
            const std::lock_guard<std::mutex> guard(m_lock);
            m_messages.push_back(message);
        });
    }
    ~CSystemLogRecorder() { Platform::Foundation::SetSystemLogWatcher(nullptr); }
    CSystemLogRecorder(const CSystemLogRecorder&) = delete;
    CSystemLogRecorder& operator=(const CSystemLogRecorder&) = delete;

    [[nodiscard]] std::vector<std::string> Messages() const
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        return m_messages;
    }

private:
    mutable std::mutex m_lock;
    std::vector<std::string> m_messages;
};
} // namespace OrvakTest
