/*
 * Runs each decode or JPEG save to its end within the call, with a DecodeParams of its own
 * carrying the mode, wanted size and depth. File and stream input is first gathered into one
 * buffer, after which every decode takes the same path: read the size, report it, decode, reduce
 * to 16 bits, then scale or convert if needed. The listener states its wishes by changing the
 * parameters during DECODE_PARAMS. The codec keeps no fields of its own between calls.
 */
#include "image/SystemImageCodec.h"

#include <string>
#include <vector>

#include "image/DecodeListener.h"
#include "image/DecodeParams.h"
#include "osimage/OsJpegWriter.h"
#include "osimage/OsPicture.h"
#include "osimage/OsPictureLoader.h"
#include "zelcore/ZelOsPath.h"
#include "zelcore/ZelPixelFormat.h"
#include "zelcore/ZelRawImage.h"
#include "zelcore/ZelRef.h"
#include "zelcore/ZelStream.h"
#include "zelcore/ZelString.h"

namespace {

DecodeParams::Mode ModeOf(int32_t infoOnly) { return infoOnly ? DecodeParams::kInfoOnly : DecodeParams::kFull; }

// The picture's rows as 16-bit pixels, truncated to 5-6-5.
ZelRef<ZelRawImage> To16(const OsPicture& picture) {
    auto image = ZelRef<ZelRawImage>::Adopt(ZelRawImage::Create());
    // The null result makes Decode report DECODE_FAILED.
    if (image->Reset(picture.Width(), picture.Height(), 16) != 0) return {};
    for (int32_t y = 0; y < picture.Height(); ++y) {
        const uint32_t* src = picture.Row(y);
        // Rows are 4-byte aligned, so 16-bit pixels can be written as such.
        auto* dst = reinterpret_cast<uint16_t*>(image->LockData(0, y));
        for (int32_t x = 0; x < picture.Width(); ++x) {
            uint32_t p = src[x];
            // Each shift lines up a channel's top bits with its 5-6-5 field and the mask drops the
            // rest: 0x00FF8040 becomes 0xF800 | 0x0400 | 0x0008 = 0xFC08.
            dst[x] = uint16_t((p >> 8 & 0xF800) | (p >> 5 & 0x07E0) | (p >> 3 & 0x001F));
        }
    }
    return image;
}

bool WantedSizeValid(const ZelPoint& size) { return OsPicture::SizeAllowed(size.x, size.y); }

}  // namespace

SystemImageCodec* SystemImageCodec::Create() { return new SystemImageCodec(); }

void SystemImageCodec::DecodeMemory(DecodeListener* listener, const uint8_t* data, int32_t count, int32_t infoOnly) {
    DecodeParams params(listener, ModeOf(infoOnly));
    // Checked before the cast to size_t, which would turn a negative count into a huge size.
    if (!data || count <= 0) {
        params.Tell(DECODE_FAILED, nullptr);
        return;
    }
    Decode(params, data, size_t(count));
}

void SystemImageCodec::DecodeStream(DecodeListener* listener, ZelStream* stream, int32_t infoOnly) {
    DecodeParams params(listener, ModeOf(infoOnly));
    DecodeAll(params, stream);
}

void SystemImageCodec::DecodeFile(DecodeListener* listener, const ZelString& path, int32_t infoOnly) {
    DecodeParams params(listener, ModeOf(infoOnly));
    auto file = ZelRef<ZelStream>::Adopt(ZelStream::Create(path, ZelStream::kRead));
    // A null stream may be passed on, since DecodeAll reports it as DECODE_FAILED.
    DecodeAll(params, file.Get());
    if (file) file->Close();
}

// Reads the stream from its position to its end and decodes that; a stream
// that cannot say its length, holds nothing or more than the loader takes,
// or gives fewer bytes than it said, fails.
void SystemImageCodec::DecodeAll(DecodeParams& params, ZelStream* stream) {
    if (!stream) {
        params.Tell(DECODE_FAILED, nullptr);
        return;
    }
    const int64_t position = stream->Tell();
    // If the seek fails, end stays -1 and size comes out as 0 or less, which the check below
    // refuses.
    int64_t end = -1;
    if (stream->Seek(0, ZelStream::kSeekEnd) == 0) end = stream->Tell();
    stream->Seek(int32_t(position), ZelStream::kSeekSet);
    const int64_t size = end - position;
    // The limit is applied before the buffer is allocated, so an excessive length costs no memory.
    if (position < 0 || size <= 0 || uint64_t(size) > OsPictureLoader::kMaxInput) {
        params.Tell(DECODE_FAILED, nullptr);
        return;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    // The data is asked for as one item, so a short read cannot count as success.
    if (stream->Read(bytes.data(), int32_t(size), 1) != 1) {
        params.Tell(DECODE_FAILED, nullptr);
        return;
    }
    Decode(params, bytes.data(), bytes.size());
}

void SystemImageCodec::Decode(DecodeParams& params, const uint8_t* data, size_t size) {
    int32_t width = 0, height = 0;
    if (!OsPictureLoader::ReadSize(data, size, &width, &height)) {
        params.Tell(DECODE_FAILED, nullptr);
        return;
    }
    // Kept apart because the listener may overwrite the size in params; this is the fallback when
    // its wish is not allowed.
    const ZelPoint natural(width, height);
    *params.GetSize() = natural;
    params.Tell(DECODE_PARAMS, &params);
    if (params.GetMode() == DecodeParams::kInfoOnly) return;

    // Read back only after DECODE_PARAMS, when the listener has had its chance to change size and
    // depth.
    ZelPoint wanted = *params.GetSize();
    if (!WantedSizeValid(wanted)) wanted = natural;
    int32_t bitsPerPixel = *params.GetBitsPerPixel();
    // 128 is excluded by name, so that it becomes 16 even if IsValid accepts it.
    if (!ZelPixelFormat::IsValid(bitsPerPixel) || bitsPerPixel == 128) bitsPerPixel = 16;

    OsPicture picture;
    ZelRef<ZelRawImage> full;
    if (OsPictureLoader::Decode(data, size, wanted.x, wanted.y, &picture)) full = To16(picture);
    if (!full) {
        params.Tell(DECODE_FAILED, nullptr);
        return;
    }
    ZelRef<ZelRawImage> result;
    // The decoded picture serves as it is only when size and depth both match. One of 400 by 300
    // is scaled when 200 by 150 is wanted, and goes through the same blit when only the depth
    // differs.
    if (wanted == ZelPoint(full->GetWidth(), full->GetHeight()) && bitsPerPixel == 16) {
        result = full;
    } else {
        result = ZelRef<ZelRawImage>::Adopt(ZelRawImage::Create());
        if (result->Reset(wanted.x, wanted.y, bitsPerPixel) != 0 ||
            full->SBltTo(result.Get(), 0, 0, wanted.x, wanted.y, 0, 0, full->GetWidth(), full->GetHeight(), 0) != 0) {
            params.Tell(DECODE_FAILED, nullptr);
            return;
        }
    }
    // Drops the 16-bit intermediate before the listener runs; when result is the same picture, its
    // own reference keeps it alive.
    full.Reset();
    // The reference held here ends with the call, so a listener that keeps the picture must take
    // its own.
    params.Tell(DECODE_DONE, result.Get());
}

int32_t SystemImageCodec::SaveJpeg(DecodeListener* listener, ZelRawImage* picture, const ZelString& path) {
    DecodeParams params(listener, DecodeParams::kWrite);
    bool written = WriteJpeg(picture, path);
    // Told after a failure too; only the return value carries the outcome.
    params.Tell(DECODE_JPEG_WRITTEN, nullptr);
    return written ? 0 : -1;
}

bool SystemImageCodec::WriteJpeg(ZelRawImage* picture, const ZelString& path) {
    std::string osPath;
    // A picture with no pixels to lock is refused before the path is mapped.
    if (!picture || !picture->LockData(0, 0) || !ZelOsPath::Map(path, ZelOsPath::kWrite, osPath)) return false;
    ZelRef<ZelRawImage> rgb;
    if (picture->GetPixelFormat() == 32) {
        // Set shares the caller's picture, while Adopt below takes over a new one. Other formats
        // are converted into that copy, leaving the caller's pixels unchanged.
        rgb.Set(picture);
    } else {
        rgb = ZelRef<ZelRawImage>::Adopt(ZelRawImage::Create());
        if (rgb->AssignFrom(picture, 32) != 0) return false;
    }
    return OsJpegWriter::Write(osPath.c_str(), rgb->GetWidth(), rgb->GetHeight(), rgb->LockData(0, 0),
                               rgb->GetPitch());
}
