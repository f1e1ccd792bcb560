#pragma once
#include <cstdint>
#include <memory>
#include <vector>

// A list that grows by chunks of kChunk elements, for lists of a page's
// size: it costs what it holds, to within one chunk, where a doubling array
// may hold twice that and both copies while it grows. Elements never move.
template <class T, uint32_t kChunk>
class ChunkedList {
    static_assert((kChunk & (kChunk - 1)) == 0, "a power of two, so that an index splits by shifts");

public:
    int32_t GetCount() const { return m_count; }
    T& GetAt(int32_t i) { return m_chunks[uint32_t(i) / kChunk][uint32_t(i) % kChunk]; }
    const T& GetAt(int32_t i) const { return m_chunks[uint32_t(i) / kChunk][uint32_t(i) % kChunk]; }
    // Appends v; returns its index.
    int32_t Add(const T& v) {
        if (uint32_t(m_count) % kChunk == 0) m_chunks.push_back(std::make_unique<T[]>(kChunk));
        GetAt(m_count) = v;
        return m_count++;
    }
    // Destroys every element and frees the storage.
    void Clear() {
        std::vector<std::unique_ptr<T[]>>().swap(m_chunks);
        m_count = 0;
    }

private:
    std::vector<std::unique_ptr<T[]>> m_chunks;
    int32_t m_count = 0;
};
