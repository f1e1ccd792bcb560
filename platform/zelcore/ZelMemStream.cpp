/*
 * Implements the stream calls on a byte vector and one position shared by reading and writing. The
 * position stays within 0 to the block's size, and the size stays below 2^31, so both fit the
 * 32-bit results. Reads and writes count whole items and may handle fewer than asked.
 */
#include "zelcore/ZelMemStream.h"

#include <cstring>

ZelMemStream* ZelMemStream::Create() { return new ZelMemStream(); }

ZelMemStream* ZelMemStream::Create(const ZelString& path) {
    ZelStream* file = ZelStream::Create(path, kRead);
    if (!file) return nullptr;
    ZelMemStream* mem = Create();
    mem->CopyFrom(file);
    file->Release();
    return mem;
}

void ZelMemStream::Free() {
    m_bytes.clear();
    // clear() alone would keep the capacity; the position must return to 0 with the size.
    m_bytes.shrink_to_fit();
    m_pos = 0;
}

void ZelMemStream::Releasei() { delete this; }

int32_t ZelMemStream::Close() { return 0; }

int32_t ZelMemStream::Reserved() { return -1; }

int32_t ZelMemStream::Write(const void* data, int32_t size, int32_t count) {
    if (!data || size <= 0 || count <= 0) return 0;
    // Positions are 31-bit: write only the items that keep the end below 2^31.
    int64_t fit = (int64_t(INT32_MAX) - m_pos) / size;
    // At position 2147483640 with 4-byte items, 7 / 4 leaves room for one item, whatever count
    // asks for.
    if (fit < count) count = int32_t(fit);
    if (count == 0) return 0;
    size_t n = size_t(size) * size_t(count);
    size_t end = size_t(m_pos) + n;
    if (end > m_bytes.size()) m_bytes.resize(end);
    std::memcpy(m_bytes.data() + m_pos, data, n);
    m_pos = int32_t(end);
    return count;
}

int32_t ZelMemStream::Read(void* buffer, int32_t size, int32_t count) {
    if (!buffer || size <= 0 || count <= 0) return 0;
    int64_t whole = (int64_t(m_bytes.size()) - m_pos) / size;
    // With 10 bytes left and 4-byte items, two items are read and the last 2 bytes stay.
    if (whole < count) count = int32_t(whole);
    if (count <= 0) return 0;
    size_t n = size_t(size) * size_t(count);
    std::memcpy(buffer, m_bytes.data() + m_pos, n);
    m_pos += int32_t(n);
    return count;
}

int32_t ZelMemStream::Seek(int32_t offset, int32_t origin) {
    int64_t base;
    switch (origin) {
    case kSeekSet: base = 0; break;
    case kSeekCur: base = m_pos; break;
    case kSeekEnd: base = int64_t(m_bytes.size()); break;
    default: return -1;
    }
    // Summed in 64 bits, so a large offset cannot wrap around into the valid range.
    int64_t pos = base + offset;
    if (pos < 0 || pos > int64_t(m_bytes.size())) return -1;
    m_pos = int32_t(pos);
    return 0;
}

int32_t ZelMemStream::Tell() { return m_pos; }

int32_t ZelMemStream::CopyFrom(ZelStream* src) {
    unsigned char block[16384];
    int32_t total = 0, pos = m_pos;
    for (;;) {
        int32_t got = src->Read(block, 1, int32_t(sizeof block));
        if (got <= 0) break;
        // Write works at the position, so each block is first aimed at the end; the caller's
        // position is put back after the loop.
        m_pos = GetSize();
        int32_t put = Write(block, 1, got);
        total += put;
        if (put < got) break;  // the block is full
    }
    m_pos = pos;
    return total;
}

int32_t ZelMemStream::SaveToFile(const ZelString& path) {
    ZelStream* file = ZelStream::Create(path, kCreate);
    if (!file) return -1;
    bool ok = m_bytes.empty() || file->Write(m_bytes.data(), GetSize(), 1) == 1;
    if (file->Close() != 0) ok = false;
    file->Release();
    return ok ? 0 : -1;
}
