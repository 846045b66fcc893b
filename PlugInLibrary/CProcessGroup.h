#pragma once

#include "PlugInLibrary/CProcessGroupInterface.h"

// The plug-in's process group: answers the host's requests or forwards them to its process types.
class CProcessGroup : public CProcessGroupInterface
{
public:
    // The product's factory of its process group, defined by the product and called once by
    // NewMachOPlugIn. The group is not yet initialised.
    static CProcessGroup* CreateProcessGroup();
};
