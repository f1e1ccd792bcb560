/*
 * Moves little-endian words and raw byte runs between a stream and memory. Each step reports
 * success as a bool, so callers can chain them and stop at the first failure.
 */
#include "zelcore/ZelImagePayload.h"

#include "zelcore/ZelStream.h"

bool ZelImagePayload::ReadWord(ZelStream* stream, int32_t* value) {
    // Assembling from single bytes gives the same value on every host byte order; *value stays
    // untouched on a short read.
    uint8_t b[4];
    if (!ReadBytes(stream, b, 4)) return false;
    *value = int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
    return true;
}

bool ZelImagePayload::WriteWord(ZelStream* stream, int32_t value) { return stream->WriteInt(value) == 1; }

bool ZelImagePayload::ReadStoredLength(ZelStream* stream, int64_t capacity, int32_t* length) {
    int32_t method = 0;
    if (!ReadWord(stream, &method) || method != kStored) return false;
    return ReadWord(stream, length) && *length >= 0 && *length <= capacity;
}

bool ZelImagePayload::WriteStoredLength(ZelStream* stream, int32_t length) {
    return WriteWord(stream, kStored) && WriteWord(stream, length);
}

bool ZelImagePayload::ReadBytes(ZelStream* stream, uint8_t* out, int32_t n) {
    // One item of n bytes makes a partial read count as failure.
    return n == 0 || stream->Read(out, n, 1) == 1;
}

bool ZelImagePayload::WriteBytes(ZelStream* stream, const uint8_t* data, int32_t n) {
    return n == 0 || stream->Write(data, n, 1) == 1;
}
