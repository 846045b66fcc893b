/*
 * Passes a text to the platform's system log, ignoring a null one.
 */
#include "Orvak/System/LogSystemMessage.h"

#include "Platform/Foundation/SystemLog.h"

namespace Orvak::System
{
void LogSystemMessage(const char* text)
{
    if (text != nullptr)
        Platform::Foundation::WriteSystemLog(text);
}
} // namespace Orvak::System
