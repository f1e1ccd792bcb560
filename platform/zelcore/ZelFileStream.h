#pragma once
#include <cstdint>
#include <cstdio>

#include "zelcore/ZelStream.h"

// A ZelStream on a regular file; what ZelStream::Create hands out.
class ZelFileStream : public ZelStream {
public:
    // Mode 0 reads an existing file, 1 creates or truncates it, 2 appends
    // (creating it when missing). Null when the file cannot be opened so,
    // when it is not a regular file (found out without waiting on a pipe or
    // a device), or when a write would leave its folder.
    static ZelFileStream* Open(const ZelString& path, int32_t mode);

    void Free() override;
    void Releasei() override;
    ~ZelFileStream() override;

    // 0, or -1 when nothing was open or buffered data could not be written.
    int32_t Close() override;
    int32_t Reserved() override;
    int32_t Write(const void* data, int32_t size, int32_t count) override;
    int32_t Read(void* buffer, int32_t size, int32_t count) override;
    int32_t Seek(int32_t offset, int32_t origin) override;
    // The position, or -1 when it does not fit 31 bits or nothing is open.
    int32_t Tell() override;

private:
    explicit ZelFileStream(FILE* file) : m_file(file) {}

    FILE* m_file;
};
