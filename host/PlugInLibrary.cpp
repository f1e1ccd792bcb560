/*
 * Calls the entry point that SharedModule found, or answers null.
 */
#include "host/PlugInLibrary.h"

PlugIn* PlugInLibrary::CallMain() {
    auto main = reinterpret_cast<PlugIn* (*)()>(m_module.GetEntry());
    return main ? main() : nullptr;
}
