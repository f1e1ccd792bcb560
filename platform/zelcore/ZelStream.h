#pragma once
#include <cstdint>

#include "zelcore/ZelObject.h"

class ZelString;

// The core library's abstract byte stream. Read and Write count items of
// size bytes and return the number of whole items moved; Seek returns 0 on
// success and -1 on failure; Tell returns the position.
class ZelStream : public ZelObject {
public:
    enum Mode : int32_t {
        kRead = 0,      // open an existing file for reading
        kCreate = 1,    // create or truncate for writing
        kAppend = 2,    // open or create, write at the end
    };
    enum Origin : int32_t { kSeekSet = 0, kSeekCur = 1, kSeekEnd = 2 };

    virtual int32_t Close() = 0;
    virtual int32_t Reserved() = 0;
    virtual int32_t Write(const void* data, int32_t size, int32_t count) = 0;
    virtual int32_t Read(void* buffer, int32_t size, int32_t count) = 0;
    virtual int32_t Seek(int32_t offset, int32_t origin) = 0;
    virtual int32_t Tell() = 0;

    // One little-endian 32-bit integer through Read (0 when it cannot be
    // read) and through Write (returns the items written, 1 or 0).
    int32_t ReadInt();
    int32_t WriteInt(int32_t value);

    // A stream on the file at path (a program path, "\" separated), or null
    // when it cannot be opened in that mode.
    static ZelStream* Create(const ZelString& path, int32_t mode);
};
