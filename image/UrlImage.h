#pragma once
#include <cstdint>

#include "image/DecodeListener.h"
#include "image/LoadableImage.h"
#include "net/StreamListener.h"
#include "zelcore/ZelRef.h"

class ImageCodec;
class ImageLoadListener;
class ZelEngine;

// The image a page shows for a URL or a local file. It fetches the whole
// resource through the resource manager and decodes it by the lower-cased
// extension of the URL (after any "?" or "#" part): the platform's own
// formats through the core image classes, JPEG, GIF and BMP through the
// host's image codec. Every drawing operation goes to the decoded picture;
// until a new one replaces it, the last picture stays drawable.
//
// A load that cannot give a picture (the stream fails, the data does not
// decode, the extension names no format, no codec is to be had) tells the
// load listener IMAGE_FAILED; a core picture that does not load is dropped
// and the image is 0 by 0.
class UrlImage : public LoadableImage, public StreamListener, public DecodeListener {
public:
    // Kinds by extension.
    enum Kind : int32_t { kNone = 0, kJpeg = 1, kRle = 2, kRaw = 3, kAnimated = 4, kGif = 5, kBmp = 6 };
    static Kind KindOf(const ZelString& url);

    static UrlImage* Create(ZelEngine* host);

    void Free() override;
    void Releasei() override { delete this; }
    int32_t SaveToStream(ZelStream*) override { return -1; }
    int32_t LoadFmStream(ZelStream*) override { return -1; }

    uint8_t* LockData(int32_t x, int32_t y) override;
    int32_t Reset(int32_t width, int32_t height, int32_t bitsPerPixel) override;
    int32_t BltTo(ZelRawImage* target, int32_t x, int32_t y, uint32_t mode, intptr_t extra) override;
    int32_t BltTo(ZelRawImage* target, int32_t dx, int32_t dy, int32_t width, int32_t height, int32_t sx,
                  int32_t sy, uint32_t mode, intptr_t extra) override;
    int32_t SBltTo(ZelRawImage* target, int32_t dx, int32_t dy, int32_t dw, int32_t dh, int32_t sx, int32_t sy,
                   int32_t sw, int32_t sh, uint32_t key) override;
    int32_t FillRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour) override;
    int32_t Extension(int32_t a, int32_t b, int32_t c) override;
    int32_t Command(int32_t code, int32_t value, intptr_t extra) override;

    void SetDownloader(NetManager* manager) override { m_downloader = manager; }
    // An "http://" URL (any case) or one holding "/" is requested from the
    // network; else it is a local path, without a leading "file\".
    int32_t Load(const ZelString& url, int32_t bitsPerPixel, int32_t flags) override;
    int32_t LoadFromData(ZelStream* data, int32_t kind, int32_t bitsPerPixel) override;
    int32_t Cancel() override;

    void SetLoadListener(ImageLoadListener* listener) { m_loadListener = listener; }
    ZelImage* GetInnerImage() const { return m_inner.Get(); }

    int32_t OnStreamEvent(int32_t code, intptr_t value, int32_t extra) override;
    int32_t OnStreamOpen(ResourceStream* stream, int32_t, int32_t) override;
    void OnDecodeEvent(int32_t code, void* data) override;

private:
    explicit UrlImage(ZelEngine* host) : m_host(host) {}
    ~UrlImage() override = default;

    void Tell(int32_t code, intptr_t argument);
    void SetInner(ZelImage* image);

    ImageLoadListener* m_loadListener = nullptr;
    ImageCodec* m_codec = nullptr;  // shared; held only while a decode runs
    ZelEngine* m_host;
    NetManager* m_downloader = nullptr;
    ZelRef<ZelImage> m_inner;
    int32_t m_kind = kNone;
    ResourceStream* m_pending = nullptr;
};
