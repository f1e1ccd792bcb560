/*
 * Receives raw pixels into m_rows and copies them to the picture once they are all there; until
 * then LockData and FillRect keep callers away from the unfinished pixels.
 */
#include "image/AsyncRawImage.h"

#include <cstring>

#include "image/ImageLimits.h"
#include "net/ResourceStream.h"
#include "zelcore/ZelPixelFormat.h"

AsyncRawImage* AsyncRawImage::Create() { return new AsyncRawImage(); }

uint8_t* AsyncRawImage::LockData(int32_t x, int32_t y) { return IsReady() ? ZelRawImage::LockData(x, y) : nullptr; }

int32_t AsyncRawImage::Reset(int32_t width, int32_t height, int32_t bitsPerPixel) {
    m_placeholderWidth = width;
    m_placeholderHeight = height;
    return ZelRawImage::Reset(width, height, bitsPerPixel);
}

int32_t AsyncRawImage::FillRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour) {
    return IsReady() ? ZelRawImage::FillRect(x1, y1, x2, y2, colour) : 0;
}

uint8_t* AsyncRawImage::TakeHeader(ResourceStream* stream, int32_t& room) {
    int32_t header[3];
    if (!StreamImageLoad::ReadWords(stream, header, 3)) return nullptr;
    const int32_t width = header[0], height = header[1], format = header[2];
    if (!ImageLimits::SidesFit(width, height) || !ZelPixelFormat::IsValid(format)) return nullptr;
    // Through the slot, so the placeholder takes the real size.
    if (Reset(width, height, format) != 0 || !Address(0, 0)) return nullptr;
    const int64_t bytes = int64_t(width) * height * m_bytesPerPixel;
    m_rows.assign(size_t(bytes), 0);
    room = int32_t(bytes);
    return m_rows.data();
}

void AsyncRawImage::TakePayload() {
    const size_t row = size_t(m_width) * size_t(m_bytesPerPixel);
    // m_rows is packed, so each row is placed through Address: with 3 pixels of 2 bytes, row 1
    // starts at byte 6. LockData would give null while the image is not ready.
    for (int32_t y = 0; y < m_height; ++y) std::memcpy(Address(0, y), m_rows.data() + size_t(y) * row, row);
    DropLoad(false);
}

void AsyncRawImage::DropLoad(bool failed) {
    m_rows.clear();
    m_rows.shrink_to_fit();
    // The base's Reset is called directly, so m_placeholderWidth and m_placeholderHeight keep
    // their values.
    if (failed) ZelRawImage::Reset(0, 0, 16);
}
