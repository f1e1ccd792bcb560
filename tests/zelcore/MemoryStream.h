/*
 * Keeps a byte vector and one position that reading, writing and seeking share, so a test can
 * supply bytes, rewind and hand the object to code that expects a ZelStream. Appending words
 * leaves the position where it was, while Read, Write and Seek move it.
 */
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "zelcore/ZelStream.h"

// A byte vector as a stream, for feeding image stream forms in tests.
class MemoryStream : public ZelStream {
public:
    MemoryStream() = default;
    explicit MemoryStream(std::vector<uint8_t> bytes) : m_bytes(std::move(bytes)) {}

    void Free() override {}
    // Deletes the object itself, so only an instance made with new may be released this way.
    void Releasei() override { delete this; }
    int32_t Close() override { return 0; }
    int32_t Reserved() override { return 0; }
    int32_t Write(const void* data, int32_t size, int32_t count) override {
        size_t n = size_t(size) * size_t(count);
        const uint8_t* p = static_cast<const uint8_t*>(data);
        m_bytes.insert(m_bytes.begin() + std::ptrdiff_t(m_pos), p, p + n);
        m_pos += n;
        return count;
    }
    int32_t Read(void* buffer, int32_t size, int32_t count) override {
        if (size <= 0 || count <= 0) return 0;
        // Only whole items are read: with 10 bytes left and a size of 4, two items are copied and
        // 2 bytes stay unread.
        size_t whole = std::min<size_t>(size_t(count), (m_bytes.size() - m_pos) / size_t(size));
        std::memcpy(buffer, m_bytes.data() + m_pos, whole * size_t(size));
        m_pos += whole * size_t(size);
        return int32_t(whole);
    }
    int32_t Seek(int32_t offset, int32_t origin) override {
        int64_t base = origin == kSeekSet ? 0 : origin == kSeekCur ? int64_t(m_pos) : int64_t(m_bytes.size());
        // The sum is taken in 64 bits; the end itself is a valid position.
        if (base + offset < 0 || base + offset > int64_t(m_bytes.size())) return -1;
        m_pos = size_t(base + offset);
        return 0;
    }
    int32_t Tell() override { return int32_t(m_pos); }

    std::vector<uint8_t>& Bytes() { return m_bytes; }
    void Rewind() { m_pos = 0; }

    // Appends 32-bit little-endian words.
    MemoryStream& Words(std::initializer_list<uint32_t> words) {
        for (uint32_t w : words)
            for (int i = 0; i < 4; ++i) m_bytes.push_back(uint8_t(w >> (8 * i)));
        return *this;
    }

private:
    std::vector<uint8_t> m_bytes;
    size_t m_pos = 0;
};
