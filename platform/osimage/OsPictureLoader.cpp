/*
 * Picks a decoder by the leading bytes of the data and hands the call on to it. Sniff makes the
 * choice for both ReadSize and Decode, so the two agree on the format; data of no known kind fails
 * in either.
 */
#include "osimage/OsPictureLoader.h"

#include <cstring>

#include "osimage/OsBmpReader.h"
#include "osimage/OsGifReader.h"
#include "osimage/OsJpegReader.h"

OsPictureLoader::Kind OsPictureLoader::Sniff(const uint8_t* data, size_t size) {
    if (!data || size > kMaxInput) return kNone;
    // Each length test comes before the bytes it covers are read, so short input falls through to
    // kNone.
    if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return kJpeg;
    if (size >= 6 && (std::memcmp(data, "GIF87a", 6) == 0 || std::memcmp(data, "GIF89a", 6) == 0)) return kGif;
    if (size >= 2 && data[0] == 'B' && data[1] == 'M') return kBmp;
    return kNone;
}

bool OsPictureLoader::ReadSize(const uint8_t* data, size_t size, int32_t* width, int32_t* height) {
    switch (Sniff(data, size)) {
        case kJpeg: return OsJpegReader::ReadSize(data, size, width, height);
        case kGif: return OsGifReader::ReadSize(data, size, width, height);
        case kBmp: return OsBmpReader::ReadSize(data, size, width, height);
        case kNone: break;
    }
    return false;
}

bool OsPictureLoader::Decode(const uint8_t* data, size_t size, int32_t wantWidth, int32_t wantHeight,
                             OsPicture* out) {
    switch (Sniff(data, size)) {
        case kJpeg: return OsJpegReader::Decode(data, size, wantWidth, wantHeight, out);
        // GIF and BMP ignore the wanted size and decode at their natural one.
        case kGif: return OsGifReader::Decode(data, size, out);
        case kBmp: return OsBmpReader::Decode(data, size, out);
        case kNone: break;
    }
    return false;
}
