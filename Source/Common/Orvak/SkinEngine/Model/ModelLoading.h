#pragma once

namespace Orvak::CoreUtilities
{
class CMemMessageLog;
}

namespace Orvak::SkinEngine
{
class ISkinModel;
class ISkinModelExposure;

// Reads a MODEL file into the model, a pre-parse first; every message goes to the log. The caller
// decides from the log's errors whether to keep what was read.
bool LoadModelFile(const char* path, ISkinModel& model, CoreUtilities::CMemMessageLog* log);

// Makes the exposed objects of a model of the same thread visible in another, each under the source's
// name, "." and its identifier (the identifier alone for an unnamed source). With an exposure, only keys
// it asks for (the key or its axis descriptions) are imported. The entries own nothing: they must leave
// the destination before the source destroys its objects. False when an entry could not be added; the
// others are imported all the same.
bool ImportModelObjects(ISkinModel& destination, ISkinModel& source, const ISkinModelExposure* exposure);

// The same for a source model on another thread: each object is imported as a multi-thread proxy that
// the destination owns, writable objects as writable proxies. Actions and collections are not imported.
// Runs on the destination's thread; each proxy waits once for its connection on the source's thread.
bool ImportModelObjectsMT(ISkinModel& destination, ISkinModel& source, const ISkinModelExposure* exposure);

// Takes out of the model every identifier that the other model holds.
void RemoveModelObjects(ISkinModel& model, const ISkinModel& other);
} // namespace Orvak::SkinEngine
