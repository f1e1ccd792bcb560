/*
 * Counts the openings of a single plug-in; any other name gets 0 and is not counted.
 */
#include "host/HostPlugInLoader.h"

#include "zelcore/ZelString.h"

int32_t HostPlugInLoader::Open(const ZelString& name) {
    if (name != u"VekTaviPlugIn") return 0;
    ++m_opened;
    return kMessagePlugIn;
}

void HostPlugInLoader::Close(int32_t handle) {
    if (handle == kMessagePlugIn && m_opened > 0) --m_opened;
}
