#include "document/PageContext.h"

#include "net/NetManager.h"
#include "vekstdui/VekKIVEngine.h"

PageContext::PageContext() = default;

PageContext::~PageContext() = default;
