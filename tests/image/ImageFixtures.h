#pragma once
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "core/host/ServiceKeys.h"
#include "core/host/ZelEngine.h"
#include "image/DecodeInfo.h"
#include "image/DecodeListener.h"
#include "image/ImageLoadListener.h"
#include "image/SystemImageCodec.h"
#include "image/UrlImage.h"
#include "net/ResourceStream.h"
#include "zelcore/ZelMemStream.h"
#include "zelcore/ZelRLEImage.h"
#include "zelcore/ZelRawImage.h"
#include "zelcore/ZelRef.h"
#include "zelcore/ZelString.h"

// A resource stream over bytes that the test gives, counting its aborts.
class FakeStream : public ResourceStream {
public:
    explicit FakeStream(std::string bytes) : ResourceStream(nullptr), m_bytes(std::move(bytes)) {}
    int aborts = 0;

    void Free() override {}
    void Releasei() override { delete this; }
    int32_t Close() override { return 0; }
    int32_t Reserved() override { return -1; }
    int32_t Write(const void*, int32_t, int32_t) override { return 0; }
    int32_t Read(void* buffer, int32_t size, int32_t count) override {
        if (size <= 0 || count <= 0) return 0;
        int64_t items = std::min<int64_t>(count, int64_t(m_bytes.size() - m_pos) / size);
        std::memcpy(buffer, m_bytes.data() + m_pos, size_t(items * size));
        m_pos += size_t(items * size);
        return int32_t(items);
    }
    int32_t Seek(int32_t offset, int32_t origin) override {
        int64_t base = origin == kSeekSet ? 0 : origin == kSeekCur ? int64_t(m_pos) : int64_t(m_bytes.size());
        if (base + offset < 0 || base + offset > int64_t(m_bytes.size())) return -1;
        m_pos = size_t(base + offset);
        return 0;
    }
    int32_t Tell() override { return int32_t(m_pos); }
    int32_t Abort() override {
        ++aborts;
        return 0;
    }

private:
    std::string m_bytes;
    size_t m_pos = 0;
};

// The host as the images see it: the plug-in's codec and URL images, and a
// folder of built-in pictures.
class PictureHost : public ZelEngine {
public:
    PictureHost() : codec(ZelRef<SystemImageCodec>::Adopt(SystemImageCodec::Create())) {}
    ZelRef<SystemImageCodec> codec;  // reset for a host without one
    ZelString imageFolder;           // empty: none
    void* registry = nullptr;        // SVC_TAG_REGISTRY's answer
    // Makes SVC_HTTP_TRANSPORT's answer (none without it).
    std::function<void*()> newTransport;

    uint32_t GetVersion() override { return 1; }
    int32_t GetIniPath(ZelString& out) override {
        out.Clear();
        return 0;
    }
    void* QueryObject(const ObjectId* key) override {
        if (*key == SVC_IMAGE_CODEC) return static_cast<ImageCodec*>(codec.Get());
        if (*key == SVC_URL_IMAGE) return UrlImage::Create(this);
        if (*key == SVC_IMAGE_FOLDER) return imageFolder.IsEmpty() ? nullptr : &imageFolder;
        if (*key == SVC_TAG_REGISTRY) return registry;
        if (*key == SVC_HTTP_TRANSPORT) return newTransport ? newTransport() : nullptr;
        return nullptr;
    }
};

// Records what a decode reports; the picture of DECODE_DONE is kept.
class RecordingDecodeListener : public DecodeListener {
public:
    std::vector<int32_t> codes;
    ZelPoint askedSize;  // the size DECODE_PARAMS came with
    ZelRef<ZelRawImage> picture;
    // Written into the parameters when asked, when set.
    ZelPoint wantSize{0, 0};
    int32_t wantBits = 0;

    void OnDecodeEvent(int32_t code, void* data) override {
        codes.push_back(code);
        if (code == DECODE_PARAMS) {
            auto* info = static_cast<DecodeInfo*>(data);
            askedSize = *info->GetSize();
            if (wantSize.x || wantSize.y) *info->GetSize() = wantSize;
            if (wantBits) *info->GetBitsPerPixel() = wantBits;
        }
        if (code == DECODE_DONE) picture.Set(static_cast<ZelRawImage*>(data));
    }
};

// Records what an image tells its owner.
class RecordingLoadListener : public ImageLoadListener {
public:
    std::vector<int32_t> codes;
    std::vector<intptr_t> arguments;
    ZelPoint wantSize{0, 0};  // written at the size query, when set

    int32_t OnImageEvent(int32_t code, intptr_t argument) override {
        codes.push_back(code);
        arguments.push_back(argument);
        if (code == IMAGE_SIZE_QUERY && (wantSize.x || wantSize.y))
            *reinterpret_cast<DecodeInfo*>(argument)->GetSize() = wantSize;
        return 0;
    }
};

// The stream form of a 16-bit run-length picture: runs of equal pixels
// are fills, kTransparent pixels skips.
inline constexpr uint32_t kTransparent = 0xFFFFFFFF;
template <class Pixel>
std::string RleStream(int32_t width, int32_t height, Pixel pixel) {
    std::vector<uint32_t> ops;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width;) {
            const uint32_t c = pixel(x, y);
            int32_t n = 1;
            while (x + n < width && pixel(x + n, y) == c) ++n;
            if (c == kTransparent) {
                ops.push_back(ZelRLEImage::MakeOp(ZelRLEImage::kSkip, uint32_t(n)));
            } else {
                ops.push_back(ZelRLEImage::MakeOp(ZelRLEImage::kFill, uint32_t(n)));
                ops.push_back(c & 0xFFFF);  // one 16-bit pixel, padded to 4 bytes
            }
            x += n;
        }
    }
    ops.push_back(ZelRLEImage::MakeOp(ZelRLEImage::kEnd, 0));
    auto rle = ZelRef<ZelRLEImage>::Adopt(ZelRLEImage::Create());
    uint8_t* data = rle->ResetData(width, height, 16, 0, int32_t(ops.size() * 4));
    std::memcpy(data, ops.data(), ops.size() * 4);
    auto stream = ZelRef<ZelMemStream>::Adopt(ZelMemStream::Create());
    rle->SaveToStream(stream.Get());
    return std::string(reinterpret_cast<const char*>(stream->GetData()), size_t(stream->GetSize()));
}

inline std::string SolidRle(int32_t width, int32_t height, uint16_t colour) {
    return RleStream(width, height, [colour](int32_t, int32_t) { return uint32_t(colour); });
}

inline std::string Words(std::initializer_list<uint32_t> words) {
    std::string s;
    for (uint32_t w : words)
        for (int i = 0; i < 4; ++i) s += char(w >> (8 * i));
    return s;
}

// The stream form of a 16-bit animation without a palette.
inline std::string AnimationStream(int32_t width, int32_t height, uint32_t key, const std::vector<uint32_t>& delays,
                                   const std::vector<std::string>& frames) {
    std::string s = Words({uint32_t(width), uint32_t(height), 16, 0, uint32_t(frames.size()), key, 0});
    for (uint32_t d : delays) s += Words({d});
    for (const std::string& f : frames) s += f;
    return s;
}
