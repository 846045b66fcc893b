/*
 * The defaulted destructor frees the owned meters and records, never the process.
 */
#include "PlugInLibrary/CMeterList.h"

CMeterList::CMeterList() = default;

CMeterList::~CMeterList() = default;
