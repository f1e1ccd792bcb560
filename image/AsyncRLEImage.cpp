#include "image/AsyncRLEImage.h"

#include "image/ImageLimits.h"
#include "net/ResourceStream.h"
#include "zelcore/ZelPixelFormat.h"

AsyncRLEImage* AsyncRLEImage::Create() { return new AsyncRLEImage(); }

AsyncRLEImage::AsyncRLEImage() { m_objectId.kind = kKind; }

void AsyncRLEImage::Free() {
    m_load.Clear();
    ZelRLEImage::Free();
}

int32_t AsyncRLEImage::LoadFmStream(ZelStream* stream) { return m_load.LoadSync(stream); }

int32_t AsyncRLEImage::BltTo(ZelRawImage* target, int32_t x, int32_t y, uint32_t mode, intptr_t extra) {
    if (IsReady()) return ZelRLEImage::BltTo(target, x, y, mode, extra);
    const int32_t side = StreamImageLoad::kPlaceholderSide;
    StreamImageLoad::DrawOutline(target, x, y, x + side - 1, y + side - 1);
    return 0;
}

int32_t AsyncRLEImage::BltTo(ZelRawImage* target, int32_t dx, int32_t dy, int32_t width, int32_t height,
                             int32_t sx, int32_t sy, uint32_t mode, intptr_t extra) {
    if (IsReady()) return ZelRLEImage::BltTo(target, dx, dy, width, height, sx, sy, mode, extra);
    StreamImageLoad::DrawOutline(target, dx, dy, dx + width - 1, dy + height - 1);
    return 0;
}

int32_t AsyncRLEImage::OnStreamEvent(int32_t code, intptr_t value, int32_t) {
    return m_load.OnStreamEvent(code, value);
}

int32_t AsyncRLEImage::OnStreamOpen(ResourceStream* stream, int32_t, int32_t) { return m_load.Open(stream); }

uint8_t* AsyncRLEImage::TakeHeader(ResourceStream* stream, int32_t& room) {
    int32_t header[5];
    if (!StreamImageLoad::ReadWords(stream, header, 5)) return nullptr;
    const int32_t width = header[0], height = header[1], format = header[2], size = header[4];
    if (!ImageLimits::SidesFit(width, height) || !ZelPixelFormat::IsValid(format) || size < 4 ||
        size > ImageLimits::MaxRunLengthData(width, height))
        return nullptr;
    room = size;
    return ResetData(width, height, format, header[3], size);
}

void AsyncRLEImage::DropLoad(bool failed) {
    if (failed) ResetData(0, 0, 0, 0, 0);
}
