/*
 * Keeps a growable block of bytes with one cursor shared by writing and reading. Each write makes
 * room first, then stores at the cursor and advances it together with the length; Rewind brings
 * the cursor back so that the data can be read. A read that asks for too much sets an error mark,
 * and every later read fails until Reset or a copy assignment clears it, so a caller can read a
 * whole record and check once.
 */
#include "core/host/ByteBuffer.h"

#include "zelcore/ZelMem.h"
#include "zelcore/ZelString.h"

// Strings travel as UTF-16LE units, which is also our units' memory order.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the wire records assume a little-endian host");

namespace {

void StoreLe32(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}

uint32_t LoadLe32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

}  // namespace

ByteBuffer::ByteBuffer()
    : m_capacity(kInitialCapacity),
      m_length(0),
      m_data(static_cast<uint8_t*>(ZelMem::Alloc(kInitialCapacity))),
      m_cursor(m_data),
      m_error(false) {}

// The copy's cursor stands at the start, wherever the source's was, because the assignment keeps
// the offset of the new buffer, which is 0.
ByteBuffer::ByteBuffer(const ByteBuffer& other) : ByteBuffer() { *this = other; }

ByteBuffer::ByteBuffer(ByteBuffer&& other) noexcept
    : m_capacity(other.m_capacity),
      m_length(other.m_length),
      m_data(other.m_data),
      m_cursor(other.m_cursor),
      m_error(other.m_error) {
    // The source gives up its block, so only one of the two frees it. Reserve can give the source
    // a new one later.
    other.m_data = other.m_cursor = nullptr;
    other.m_capacity = other.m_length = 0;
    other.m_error = false;
}

ByteBuffer::~ByteBuffer() { FreeData(); }

ByteBuffer& ByteBuffer::operator=(const ByteBuffer& other) {
    if (this == &other) return *this;
    int32_t offset = GetCursor();
    Reserve(other.m_length);
    ZelMem::Copy(m_data, other.m_data, size_t(other.m_length));
    m_length = other.m_length;
    // The cursor keeps its own offset where it can: at 10 it stays for a source of 20 bytes, but
    // moves to 6 for one of 6 bytes.
    m_cursor = m_data + (offset < m_length ? offset : m_length);
    m_error = false;
    return *this;
}

ByteBuffer& ByteBuffer::operator=(ByteBuffer&& other) noexcept {
    if (this == &other) return *this;
    ZelMem::Free(m_data);
    m_capacity = other.m_capacity;
    m_length = other.m_length;
    m_data = other.m_data;
    m_cursor = other.m_cursor;
    m_error = other.m_error;
    other.m_data = other.m_cursor = nullptr;
    other.m_capacity = other.m_length = 0;
    other.m_error = false;
    return *this;
}

void ByteBuffer::FreeData() {
    ZelMem::Free(m_data);
    m_data = m_cursor = nullptr;
    m_capacity = m_length = 0;
}

// Keeps the block and its capacity for the next record.
void ByteBuffer::Reset() {
    m_length = 0;
    m_cursor = m_data;
    m_error = false;
}

// Length and error mark stay, so rewinding does not make a failed buffer readable again.
void ByteBuffer::Rewind() { m_cursor = m_data; }

bool ByteBuffer::Reserve(int64_t n) {
    // Strictly less, so that a buffer without a block gets one even for n = 0.
    if (n < m_capacity) return true;
    if (n > INT32_MAX) return false;
    int64_t capacity = m_capacity > 0 ? m_capacity : kInitialCapacity;
    while (capacity < n) capacity *= 2;
    // Doubling is done in 64 bits: from 2^30 it reaches 2^31, which is cut to INT32_MAX and still
    // holds n.
    if (capacity > INT32_MAX) capacity = INT32_MAX;
    // Realloc may move the block, so the cursor is carried over as an offset.
    int32_t offset = GetCursor();
    m_data = static_cast<uint8_t*>(ZelMem::Realloc(m_data, size_t(capacity)));
    m_capacity = int32_t(capacity);
    m_cursor = m_data + offset;
    return true;
}

bool ByteBuffer::MakeRoom(int32_t size) {
    // The cursor may stand beyond the length (after Rewind and rewrites, or
    // an assignment from a shorter buffer): reserve for whichever is further.
    int64_t end = GetCursor() > m_length ? GetCursor() : m_length;
    // The length has a check of its own because Advance adds size to it wherever the cursor
    // stands.
    return Reserve(end + size) && int64_t(m_length) + size <= INT32_MAX;
}

void ByteBuffer::Advance(int32_t n) {
    m_cursor += n;
    m_length += n;
}

// Clamps n to the block and puts the cursor at the new end, so the next write appends there.
void ByteBuffer::SetLength(int32_t n) {
    if (n < 0) n = 0;
    if (n > m_capacity) n = m_capacity;
    m_length = n;
    m_cursor = m_data + n;
}

int32_t ByteBuffer::WriteInt(int32_t v) {
    if (!MakeRoom(4)) return -1;
    StoreLe32(m_cursor, uint32_t(v));
    Advance(4);
    return m_length;
}

int32_t ByteBuffer::WriteString(const ZelString& s) {
    int32_t n = s.GetLength();
    int64_t size = Padded(int64_t(n) * 2);
    // Room for the count and the text is made in one step, so a failure writes nothing and the
    // WriteInt below cannot fail. The stored count is in units, without the padding.
    if (size > INT32_MAX - 4 || !MakeRoom(int32_t(4 + size))) return -1;
    WriteInt(n);
    ZelMem::Copy(m_cursor, s.GetBuffer(), size_t(n) * 2);
    // The padding is zeroed so that no old memory contents end up in the record.
    ZelMem::Set(m_cursor + size_t(n) * 2, 0, size_t(size) - size_t(n) * 2);
    Advance(int32_t(size));
    return m_length;
}

int32_t ByteBuffer::WriteBytes(const void* bytes, int32_t n, bool align) {
    if (n < 0) return -1;
    int64_t size = align ? Padded(n) : n;
    if (size > INT32_MAX || !MakeRoom(int32_t(size))) return -1;
    ZelMem::Copy(m_cursor, bytes, size_t(n));
    ZelMem::Set(m_cursor + n, 0, size_t(size - n));
    Advance(int32_t(size));
    return m_length;
}

bool ByteBuffer::CanRead(int64_t n) {
    // A negative count fails as well, which catches a bad length read from the data.
    if (!m_error && n >= 0 && n <= GetRemaining()) return true;
    m_error = true;
    return false;
}

int32_t ByteBuffer::ReadInt() {
    // 0 is also a valid value; only the error mark tells a failure.
    if (!CanRead(4)) return 0;
    int32_t v = int32_t(LoadLe32(m_cursor));
    m_cursor += 4;
    return v;
}

void ByteBuffer::ReadString(ZelString& out) {
    int32_t n = ReadInt();
    // If the count itself could not be read, n is 0 but the mark makes this fail too, and out is
    // emptied. The 64-bit product cannot overflow.
    if (!CanRead(int64_t(n) * 2)) {
        out.AssignN(0, u"");
        return;
    }
    // AssignN copies with memcpy, so the cursor need not be 2-aligned.
    out.AssignN(n, reinterpret_cast<const char16_t*>(m_cursor));
    int64_t skip = Padded(int64_t(n) * 2);
    // Missing padding after the last string is accepted: the cursor stops at the end of the data.
    m_cursor += skip <= GetRemaining() ? skip : GetRemaining();
}

int32_t ByteBuffer::ReadBytes(void* destination, int32_t n, bool align) {
    // On failure the destination is left untouched.
    if (!CanRead(n)) return 0;
    ZelMem::Copy(destination, m_cursor, size_t(n));
    int64_t skip = align ? Padded(n) : n;
    m_cursor += skip <= GetRemaining() ? skip : GetRemaining();
    return n;
}
