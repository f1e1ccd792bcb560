#pragma once
#include <cstdint>
#include <vector>

#include "zelcore/ZelStream.h"

// A ZelStream on a block of memory that grows as it is written.
class ZelMemStream : public ZelStream {
public:
    // An empty stream.
    static ZelMemStream* Create();
    // A stream holding the whole file at path, positioned at 0; null when
    // the file cannot be read.
    static ZelMemStream* Create(const ZelString& path);

    void Free() override;
    void Releasei() override;

    int32_t Close() override;  // nothing to close: 0
    int32_t Reserved() override;
    // Writes at the position, overwriting and then extending the block.
    int32_t Write(const void* data, int32_t size, int32_t count) override;
    // Whole items only: a partial item at the end is left unread.
    int32_t Read(void* buffer, int32_t size, int32_t count) override;
    // Positions inside 0..size only; -1 otherwise.
    int32_t Seek(int32_t offset, int32_t origin) override;
    int32_t Tell() override;

    // Appends everything src still has to read, leaving the position where
    // it is; returns the bytes added.
    int32_t CopyFrom(ZelStream* src);
    // Writes the whole block to a new file at path: 0, or -1.
    int32_t SaveToFile(const ZelString& path);

    const unsigned char* GetData() const { return m_bytes.data(); }
    int32_t GetSize() const { return int32_t(m_bytes.size()); }

private:
    ZelMemStream() = default;

    std::vector<unsigned char> m_bytes;
    int32_t m_pos = 0;
};
