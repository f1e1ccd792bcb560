#include "zelcore/ZelPngWriter.h"

int32_t ZelPngWriter::Write(ZelRawImage*, const char*) { return -1; }
