#pragma once

namespace Orvak::SkinEngine
{
class IParsingReportPresenter;

// The parse reports of the product: each in the native layer's error, warning or information box, owned
// by the reporting window's native view (no owner without a window or before its view exists). A report
// made off the main thread, where no box can be shown, goes to standard error. One for the process; the
// product installs it with SetParsingReportPresenter when it starts.
[[nodiscard]] IParsingReportPresenter& GetNativeParsingReportPresenter();
} // namespace Orvak::SkinEngine
