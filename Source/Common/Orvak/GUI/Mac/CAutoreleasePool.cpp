#include "Orvak/GUI/Mac/CAutoreleasePool.h"

#include "Platform/AppKit/Application.h"

namespace Orvak::GUI
{
// The application is loaded before the pool is opened: members are built in declaration order.
CAutoreleasePool::CAutoreleasePool() : m_applicationLoaded(Platform::AppKit::ApplicationLoad()) {}

CAutoreleasePool::~CAutoreleasePool() = default;
} // namespace Orvak::GUI
