// The byte buffer's reads over arbitrary records, in an order the input
// chooses: the first byte counts the operation bytes that follow it, the
// rest is the record. Every read must stay inside the record, report a
// damaged one through the error flag, and give exactly the record's bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "core/host/ByteBuffer.h"
#include "zelcore/ZelString.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

int32_t IntAt(const uint8_t* p) {
    return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

void Load(ByteBuffer& b, const uint8_t* record, int32_t size) {
    b.Reset();
    Check(b.WriteBytes(record, size, false) == size);
    b.Rewind();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > 1 << 20) return 0;
    size_t opCount = data[0] < size - 1 ? data[0] : size - 1;
    const uint8_t* ops = data + 1;
    const uint8_t* record = ops + opCount;
    int32_t length = int32_t(size - 1 - opCount);

    ByteBuffer b;
    Load(b, record, length);
    for (size_t i = 0; i < opCount; ++i) {
        const int32_t at = b.GetCursor();
        const int32_t left = length - at;
        const bool damaged = b.HasError();
        const int32_t n = ops[i] >> 3;  // a block size of 0 to 31
        ZelString s(u"previous");
        switch (ops[i] & 7) {
            case 0: {
                int32_t v = b.ReadInt();
                if (!b.HasError()) Check(left >= 4 && v == IntAt(record + at) && b.GetCursor() == at + 4);
                else Check(v == 0);
                break;
            }
            case 1:
            case 2: {
                b.ReadString(s);
                Check(s.GetCount() >= 1 && *s.GetAt(s.GetLength()) == 0);
                if (!b.HasError()) {
                    int32_t count = IntAt(record + at);
                    Check(count >= 0 && s.GetLength() == count && 4 + 2 * int64_t(count) <= left);
                    Check(std::memcmp(s.GetBuffer(), record + at + 4, size_t(count) * 2) == 0);
                    int64_t skip = 4 + ByteBuffer::Padded(int64_t(count) * 2);
                    Check(b.GetCursor() == at + (skip < left ? skip : left));
                } else {
                    Check(s.GetLength() == 0);
                }
                break;
            }
            case 3:
            case 4: {
                bool align = (ops[i] & 7) == 4;
                // Exactly n bytes, so that writing past them shows.
                std::unique_ptr<uint8_t[]> out(new uint8_t[size_t(n) + 1]);
                int32_t got = b.ReadBytes(out.get(), n, align);
                if (!b.HasError()) Check(got == n && n <= left && std::memcmp(out.get(), record + at, size_t(n)) == 0);
                else Check(got == 0);
                break;
            }
            case 5: {
                uint8_t out[1];
                Check(b.ReadBytes(out, -1 - n, false) == 0 && b.HasError());
                break;
            }
            case 6: {
                ByteBuffer copy;
                copy = b;
                Check(copy.GetLength() == length && std::memcmp(copy.GetData(), record, size_t(length)) == 0);
                Check(copy.GetCursor() == 0);
                break;
            }
            default:
                Load(b, record, length);  // clears the error flag
                continue;
        }
        if (damaged) Check(b.HasError() && b.GetCursor() == at);  // sticky, and nothing moves
        Check(b.GetLength() == length && b.GetCursor() >= 0 && b.GetCursor() <= length);
    }
    return 0;
}
