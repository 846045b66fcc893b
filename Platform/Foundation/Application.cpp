#include "Platform/Foundation/Application.h"

namespace Platform::Foundation
{
bool LoadApplication()
{
    return true;
}
} // namespace Platform::Foundation
