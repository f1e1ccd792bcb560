#pragma once
#include <cstdint>

class ZelString;

// A growable byte buffer with one cursor that packs the system's wire
// records: little-endian 32-bit integers, strings (a unit count, the UTF-16LE
// units, zero padding to a multiple of 4) and byte blocks (optionally padded
// the same way). Capacity starts at 256 and doubles.
//
// Reads never go past the length: a read that would sets a sticky error
// flag, moves nothing and gives 0 or an empty result, so a damaged record
// from the network or a file is detected by testing HasError once at the end.
class ByteBuffer {
public:
    static constexpr int32_t kInitialCapacity = 256;

    ByteBuffer();
    ByteBuffer(const ByteBuffer& other);
    ByteBuffer(ByteBuffer&& other) noexcept;
    ~ByteBuffer();
    // Copies the other's used bytes to the start; the cursor keeps its offset
    // (clipped to the new length).
    ByteBuffer& operator=(const ByteBuffer& other);
    ByteBuffer& operator=(ByteBuffer&& other) noexcept;

    // Frees the storage; the buffer stays usable and empty. Safe to repeat.
    void FreeData();
    // Length 0, cursor at the start, error cleared; the storage stays.
    void Reset();
    // Cursor at the start for reading back what was written.
    void Rewind();
    // Ensures a capacity of at least n (doubling); false when n is beyond
    // what a 32-bit length can hold, and then nothing changes.
    bool Reserve(int64_t n);

    // Writes return the new length, or -1 when the buffer cannot grow.
    int32_t WriteInt(int32_t v);
    int32_t WriteString(const ZelString& s);
    int32_t WriteBytes(const void* bytes, int32_t n, bool align);

    int32_t ReadInt();
    // Gives out a string of count n + 1 (an empty one has count 1).
    void ReadString(ZelString& out);
    // Copies n bytes to destination and skips the padding with align;
    // returns the bytes copied (0 on a damaged record).
    int32_t ReadBytes(void* destination, int32_t n, bool align);

    bool HasError() const { return m_error; }
    int32_t GetCapacity() const { return m_capacity; }
    int32_t GetLength() const { return m_length; }
    int32_t GetCursor() const { return int32_t(m_cursor - m_data); }
    int32_t GetRemaining() const { return m_length - GetCursor(); }
    const uint8_t* GetData() const { return m_data; }
    uint8_t* GetData() { return m_data; }
    // Sets the length after bytes were written straight into the storage
    // (at most the capacity); the cursor moves to the new end.
    void SetLength(int32_t n);

    // In 64 bits: a count near the 32-bit limit must not wrap.
    static constexpr int64_t Padded(int64_t n) { return (n + 3) & ~int64_t(3); }

private:
    // Room for size more bytes at the cursor; false when it cannot grow.
    bool MakeRoom(int32_t size);
    // True when n bytes can be read at the cursor, else sets the error.
    bool CanRead(int64_t n);
    void Advance(int32_t n);

    int32_t m_capacity;
    int32_t m_length;
    uint8_t* m_data;
    uint8_t* m_cursor;
    bool m_error;
};
