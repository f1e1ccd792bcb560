/*
 * Checks the header of a run-length image and provides the buffer that its payload is decoded
 * into.
 */
#include "image/AsyncRLEImage.h"

#include "image/ImageLimits.h"
#include "net/ResourceStream.h"
#include "zelcore/ZelPixelFormat.h"

AsyncRLEImage* AsyncRLEImage::Create() { return new AsyncRLEImage(); }

uint8_t* AsyncRLEImage::TakeHeader(ResourceStream* stream, int32_t& room) {
    int32_t header[5];
    if (!StreamImageLoad::ReadWords(stream, header, 5)) return nullptr;
    const int32_t width = header[0], height = header[1], format = header[2], size = header[4];
    // The data size comes from the stream, so it is held to what the sides can need before
    // ResetData is given it.
    if (!ImageLimits::SidesFit(width, height) || !ZelPixelFormat::IsValid(format) || size < 4 ||
        size > ImageLimits::MaxRunLengthData(width, height))
        return nullptr;
    room = size;
    return ResetData(width, height, format, header[3], size);
}

void AsyncRLEImage::DropLoad(bool failed) {
    if (failed) ResetData(0, 0, 0, 0, 0);
}
