#include "Orvak/GUI/Mac/CAutoreleasePool.h"

namespace Orvak::GUI
{
// The application is loaded before the pool is opened: members are built in declaration order.
CAutoreleasePool::CAutoreleasePool() : m_applicationLoaded(Platform::Foundation::LoadApplication()) {}

CAutoreleasePool::~CAutoreleasePool() = default;
} // namespace Orvak::GUI
