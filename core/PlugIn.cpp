/*
 * Default handlers that do nothing and return 0 until a subclass overrides them.
 */
#include "core/PlugIn.h"

intptr_t PlugIn::OnEvent(intptr_t) { return 0; }

int32_t PlugIn::Initialize() { return 0; }

int32_t PlugIn::Shutdown() { return 0; }
