#include "zelcore/ZelZip.h"

#include <zlib.h>

int32_t ZelZip::UnzipData(void* output, int32_t* length, const void* input, int32_t inputLength) {
    if (!length) return -1;
    if (!output || *length < 0 || !input || inputLength < 0) {
        *length = 0;
        return -1;
    }
    uLongf written = uLongf(*length);
    int r = uncompress(static_cast<Bytef*>(output), &written, static_cast<const Bytef*>(input), uLong(inputLength));
    // zlib counts what it wrote even when it stops early; an empty output
    // takes nothing.
    *length = *length > 0 ? int32_t(written) : 0;
    return r == Z_OK ? 0 : -1;
}
