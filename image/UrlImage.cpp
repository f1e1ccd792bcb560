/*
 * Turns a URL into a drawable picture in two stages. Load picks the kind from the extension and
 * starts a transfer; the opened stream waits in m_pending until its completion event hands it to
 * LoadFromData. That either builds a core picture directly or calls the codec, whose reports come
 * back through OnDecodeEvent. SetInner alone replaces m_inner and refreshes the cached size with
 * it, and the drawing calls forward to that picture. The owner hears of outcomes through Tell and
 * may start another load from inside a report.
 */
#include "image/UrlImage.h"

#include <utility>

#include "core/host/ServiceKeys.h"
#include "core/host/ZelEngine.h"
#include "image/DecodeInfo.h"
#include "image/ImageCodec.h"
#include "image/ImageLoadListener.h"
#include "net/NetManager.h"
#include "net/ResourceStream.h"
#include "osimage/OsPicture.h"
#include "zelcore/ZelANKImage.h"
#include "zelcore/ZelRLEImage.h"
#include "zelcore/ZelRawImage.h"
#include "zelcore/ZelString.h"

namespace {

constexpr int32_t kPriority = 128;

// A new, empty picture of a core kind.
ZelImage* CreateCoreImage(int32_t kind) {
    switch (kind) {
        case UrlImage::kRle: return ZelRLEImage::Create();
        case UrlImage::kRaw: return ZelRawImage::Create();
        // LoadFromData calls this for the three core kinds only, so the default stands for
        // kAnimated.
        default: return ZelANKImage::Create();
    }
}

}  // namespace

UrlImage::Kind UrlImage::KindOf(const ZelString& url) {
    // GetFileExt stops before a query or a fragment.
    ZelString ext = url.GetFileExt().ToLower();
    if (ext == u"jpg" || ext == u"jpeg" || ext == u"jpe") return kJpeg;
    if (ext == u"rle") return kRle;
    if (ext == u"img") return kRaw;
    if (ext == u"ark") return kAnimated;
    if (ext == u"gif") return kGif;
    if (ext == u"bmp") return kBmp;
    return kNone;
}

UrlImage* UrlImage::Create(ZelEngine* host) { return new UrlImage(host); }

void UrlImage::Free() {
    // The load is stopped before the picture goes, so nothing is left running that could fill the
    // image again.
    Cancel();
    SetInner(nullptr);
    LoadableImage::Free();
}

void UrlImage::SetInner(ZelImage* image) {
    m_inner.Set(image);
    m_width = image ? image->GetWidth() : 0;
    m_height = image ? image->GetHeight() : 0;
    m_bitsPerPixel = image ? image->GetBitsPerPixel() : 0;
}

void UrlImage::Tell(int32_t code, intptr_t argument) {
    if (m_loadListener) m_loadListener->OnImageEvent(code, argument);
}

uint8_t* UrlImage::LockData(int32_t x, int32_t y) { return m_inner ? m_inner->LockData(x, y) : nullptr; }

int32_t UrlImage::Reset(int32_t width, int32_t height, int32_t bitsPerPixel) {
    if (!m_inner) return -1;
    int32_t result = m_inner->Reset(width, height, bitsPerPixel);
    // Sets the same picture again to refresh the cached width, height and depth, whatever Reset
    // returned.
    SetInner(m_inner.Get());
    return result;
}

int32_t UrlImage::BltTo(ZelRawImage* target, int32_t x, int32_t y, uint32_t mode, intptr_t extra) {
    return m_inner ? m_inner->BltTo(target, x, y, mode, extra) : -1;
}

int32_t UrlImage::BltTo(ZelRawImage* target, int32_t dx, int32_t dy, int32_t width, int32_t height, int32_t sx,
                        int32_t sy, uint32_t mode, intptr_t extra) {
    return m_inner ? m_inner->BltTo(target, dx, dy, width, height, sx, sy, mode, extra) : -1;
}

int32_t UrlImage::SBltTo(ZelRawImage* target, int32_t dx, int32_t dy, int32_t dw, int32_t dh, int32_t sx,
                         int32_t sy, int32_t sw, int32_t sh, uint32_t key) {
    return m_inner ? m_inner->SBltTo(target, dx, dy, dw, dh, sx, sy, sw, sh, key) : -1;
}

int32_t UrlImage::FillRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour) {
    // Without a picture this does nothing and answers 0, whereas the blits answer -1.
    return m_inner ? m_inner->FillRect(x1, y1, x2, y2, colour) : 0;
}

int32_t UrlImage::Extension(int32_t a, int32_t b, int32_t c) { return m_inner ? m_inner->Extension(a, b, c) : 0; }

int32_t UrlImage::Command(int32_t code, int32_t value, intptr_t extra) {
    return m_inner ? m_inner->Command(code, value, extra) : 0;
}

int32_t UrlImage::Load(const ZelString& url, int32_t bitsPerPixel, int32_t flags) {
    // The earlier load must stop first: it shares m_kind and m_bitsPerPixel, so its late
    // completion would be decoded as the new URL's kind.
    Cancel();
    m_bitsPerPixel = bitsPerPixel;
    m_kind = KindOf(url);
    // A kNone URL is not refused here; its transfer runs and IMAGE_FAILED is told on completion.
    if (!m_downloader) return -1;
    // The slash alone is enough: "img/a.gif" goes to the network, while "img\a.gif" is opened as a
    // file.
    if ((url.GetLength() >= 7 && url.Left(7).ToLower() == u"http://") || url.Find(u"/") >= 0) {
        m_downloader->Request(this, url, kPriority, flags);
    } else if (url.GetFirstFolder().ToLower() == u"file") {
        // Skips "file" and its separator, five characters: "file\pics\a.bmp" opens "pics\a.bmp".
        m_downloader->OpenFile(this, url.Mid(5, ZelString::kRest), kPriority, flags);
    } else {
        m_downloader->OpenFile(this, url, kPriority, flags);
    }
    return 0;
}

int32_t UrlImage::OnStreamOpen(ResourceStream* stream, int32_t, int32_t) {
    // Only noted here; nothing is read until STREAM_COMPLETE.
    m_pending = stream;
    return 0;
}

int32_t UrlImage::OnStreamEvent(int32_t code, intptr_t value, int32_t) {
    // The listener may let the image go from inside a report.
    ZelRef<UrlImage> hold(this);
    switch (code) {
        case STREAM_ERROR:
        case STREAM_FAILED:
            // Cleared before the report, so a load started by the listener does not abort the
            // stream that has just failed.
            m_pending = nullptr;
            Tell(IMAGE_FAILED, 0);
            SetInner(nullptr);
            break;
        case STREAM_COMPLETE: {
            // Forgotten first: a listener that loads its next picture from
            // the report must not abort the stream that is completing.
            ResourceStream* data = std::exchange(m_pending, nullptr);
            // A kind nothing decodes must not leave its owner waiting.
            if (data && LoadFromData(data, m_kind, m_bitsPerPixel) != 0) Tell(IMAGE_FAILED, 0);
            break;
        }
        case STREAM_NET_EVENT:
            Tell(STREAM_NET_EVENT, value);
            break;
        default:
            break;
    }
    return 0;
}

int32_t UrlImage::LoadFromData(ZelStream* data, int32_t kind, int32_t bitsPerPixel) {
    // Callers can also enter here directly, without OnStreamEvent's hold, and the reports below
    // may release the image.
    ZelRef<UrlImage> hold(this);
    m_kind = kind;
    // For the codec kinds this must last until DECODE_PARAMS, where it is passed on as the wanted
    // depth.
    m_bitsPerPixel = bitsPerPixel;
    switch (kind) {
        case kRle:
        case kRaw:
        case kAnimated: {
            SetInner(nullptr);
            // Loaded aside and made m_inner only after passing the checks, so a half-read picture
            // is never drawn.
            auto picture = ZelRef<ZelImage>::Adopt(CreateCoreImage(kind));
            // A picture without pixels, or larger than any decoded one may
            // be, is no picture either.
            if (!data || picture->LoadFmStream(data) != 0 ||
                !OsPicture::SizeAllowed(picture->GetWidth(), picture->GetHeight())) {
                Tell(IMAGE_FAILED, 0);
                // The failure has been told, so the answer is 0; -1 would make OnStreamEvent tell
                // it a second time.
                return 0;
            }
            SetInner(picture.Get());
            Tell(IMAGE_READY, 0);
            return 0;
        }
        case kJpeg:
        case kGif:
        case kBmp:
            if (!m_codec && m_host) m_codec = static_cast<ImageCodec*>(m_host->QueryObject(&SVC_IMAGE_CODEC));
            if (!m_codec) {
                Tell(IMAGE_FAILED, 0);
                return 0;
            }
            // The outcome arrives in OnDecodeEvent before this returns, and m_codec is cleared
            // there, so it must not be used afterwards.
            m_codec->DecodeStream(this, data, 0);
            return 0;
        default:
            return -1;
    }
}

void UrlImage::OnDecodeEvent(int32_t code, void* data) {
    switch (code) {
        case DECODE_PARAMS: {
            auto* info = static_cast<DecodeInfo*>(data);
            // The listener may write the size it wants into info. Without one, the current size is
            // kept: after a 100 by 50 picture the next is scaled to 100 by 50, while a first
            // picture takes its natural size. The depth is set last, so it overrides any the
            // listener wrote.
            if (m_loadListener) {
                m_loadListener->OnImageEvent(IMAGE_SIZE_QUERY, reinterpret_cast<intptr_t>(info));
            } else if (m_width > 0 && m_height > 0) {
                *info->GetSize() = ZelPoint(m_width, m_height);
            }
            *info->GetBitsPerPixel() = m_bitsPerPixel;
            break;
        }
        case DECODE_DONE:
            // Cleared before the report, so a Load made from it finds no decode to cancel.
            m_codec = nullptr;
            // SetInner takes a reference of its own, which the picture needs because the codec
            // drops its reference after this report.
            SetInner(static_cast<ZelImage*>(data));
            Tell(IMAGE_READY, 0);
            break;
        case DECODE_FAILED:
            // m_inner is left alone, so the previous picture can still be drawn after a failed
            // codec decode.
            m_codec = nullptr;
            Tell(IMAGE_FAILED, 0);
            break;
        default:
            break;
    }
}

int32_t UrlImage::Cancel() {
    if (m_downloader) m_downloader->Cancel(this);
    if (m_codec) {
        m_codec->CancelDecode(this);
        m_codec = nullptr;
    }
    // m_pending is emptied before Abort, so an event or a nested Cancel arising from it cannot
    // abort the same stream twice.
    if (ResourceStream* stream = std::exchange(m_pending, nullptr)) stream->Abort();
    return 0;
}
