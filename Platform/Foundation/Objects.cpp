#include "Platform/Foundation/Objects.h"

#include "Platform/Foundation/Array.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Number.h"
#include "Platform/Foundation/String.h"

namespace Platform::Foundation
{
void RegisterFoundationClasses()
{
    // Each accessor builds its class once, on first use.
    (void)StringClass();
    (void)NumberClass();
    (void)MutableArrayClass();
    (void)NotificationClass();
    (void)DefaultNotificationCenter();
}
} // namespace Platform::Foundation
