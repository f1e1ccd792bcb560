// The BMP reader over arbitrary bytes: it reads nothing outside the data,
// and what it decodes has the size its header reading gave.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "osimage/OsBmpReader.h"
#include "osimage/OsPicture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // An exact copy on the heap, so that a read past the end shows.
    std::unique_ptr<uint8_t[]> bytes(new uint8_t[size ? size : 1]);
    if (size) std::memcpy(bytes.get(), data, size);
    int32_t width = 0, height = 0;
    const bool sized = OsBmpReader::ReadSize(bytes.get(), size, &width, &height);
    OsPicture picture;
    if (OsBmpReader::Decode(bytes.get(), size, &picture)) {
        if (!sized || picture.Width() != width || picture.Height() != height) std::abort();
    }
    return 0;
}
