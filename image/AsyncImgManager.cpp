/*
 * Fills a library of images from one stream. Parse works through the stream by the state in
 * m_state: the first word chooses between a list of ids to make empty and a run of records.
 * StartRecord opens the image of one record and passes the stream on to it; from then on data
 * events go through Parse to that image until it reports itself complete, and m_count tells how
 * many records are left. m_image holds the image meanwhile and m_listener is the same object under
 * its listener type, so LetImageGo clears both.
 */
#include "image/AsyncImgManager.h"

#include <vector>

#include "image/AsyncRLEImage.h"
#include "image/AsyncRawImage.h"
#include "image/ImageLimits.h"
#include "image/StreamImageLoad.h"
#include "net/ResourceStream.h"

namespace {
constexpr int32_t kRecordHeader = 8;  // kind and id
}  // namespace

AsyncImgManager* AsyncImgManager::Create() { return new AsyncImgManager(); }

void AsyncImgManager::Free() {
    ResourceStream* stream = m_stream;
    m_stream = nullptr;
    if (stream) stream->Abort();
    LetImageGo(true);
    m_state = kIdle;
    ZelImgManager::Free();
}

// tell is false when the image has finished, has failed or was given the stream's last event; Free
// passes true because the image may still be in the middle of its load.
void AsyncImgManager::LetImageGo(bool tell) {
    // The image would keep a stream the library stops using.
    if (tell) {
        if (auto* raw = dynamic_cast<AsyncRawImage*>(m_image.Get())) raw->LetStreamGo();
        if (auto* rle = dynamic_cast<AsyncRLEImage*>(m_image.Get())) rle->LetStreamGo();
    }
    m_listener = nullptr;
    m_image.Reset();
}

// Hands result back unchanged, so a caller can end and return in one statement. A 1 says that the
// parse is over, not that the records were good.
int32_t AsyncImgManager::Stop(bool abort, int32_t result) {
    ResourceStream* stream = m_stream;
    m_stream = nullptr;
    m_state = kIdle;
    if (abort && stream) stream->Abort();
    return result;
}

int32_t AsyncImgManager::OnStreamOpen(ResourceStream* stream, int32_t, int32_t) {
    if (m_state != kIdle || !stream) return -1;
    m_stream = stream;
    m_state = kCount;
    if (m_stream->RequestData(4, 0) != STREAM_DATA) return 0;
    return Parse(0);
}

int32_t AsyncImgManager::OnStreamEvent(int32_t code, intptr_t value, int32_t extra) {
    switch (code) {
    case STREAM_DATA:
        return Parse(int32_t(value));
    case STREAM_COMPLETE:
    case STREAM_ERROR:
    case STREAM_FAILED:
        if (m_listener) m_listener->OnStreamEvent(code, value, extra);
        LetImageGo(false);
        Stop(false, 0);
        return 0;
    default:
        return 0;
    }
}

void AsyncImgManager::AddEmpty(int32_t kind, int32_t id) {
    ZelImage* image = kind == AsyncRawImage::kKind ? static_cast<ZelImage*>(AsyncRawImage::Create())
                                                    : static_cast<ZelImage*>(AsyncRLEImage::Create());
    AddItem(id, image);
    // AddItem has its own reference; this drops the one from Create.
    image->Release();
}

int32_t AsyncImgManager::StartRecord() {
    int32_t record[2];
    if (!StreamImageLoad::ReadWords(m_stream, record, 2)) return Stop(true, 1);
    const int32_t kind = record[0], id = record[1];
    // Any other kind stops the parse where it is; the stream's end resets it.
    if (kind != AsyncRawImage::kKind && kind != AsyncRLEImage::kKind) return 0;
    ZelIoObject* found = GetItemById(id);
    ZelImage* image = nullptr;
    StreamListener* listener = nullptr;
    bool ready = false;
    if (found) {
        // An id keeps the kind it was made with; a record of the other kind ends the parse.
        if (found->GetObjectId()->kind != kind) return Stop(true, 1);
        if (auto* raw = dynamic_cast<AsyncRawImage*>(found)) {
            image = raw;
            listener = raw;
            ready = raw->IsReady();
        } else if (auto* rle = dynamic_cast<AsyncRLEImage*>(found)) {
            image = rle;
            listener = rle;
            ready = rle->IsReady();
        } else {
            return Stop(true, 1);
        }
    }
    if (image && !ready) {
        m_image.Set(image);  // refilled in place
    } else {
        // A picture that is ready stays: the record goes to an image that
        // is not kept.
        if (!image && GetCount() >= ImageLimits::kMaxItems) return Stop(true, 1);
        // Taken before image is overwritten: a null image means that the id is new. For a ready
        // image a spare one is filled instead, so the record's bytes are consumed and the next
        // record is read from the right place.
        const bool keep = !image;
        if (kind == AsyncRawImage::kKind) {
            auto* raw = AsyncRawImage::Create();
            image = raw;
            listener = raw;
        } else {
            auto* rle = AsyncRLEImage::Create();
            image = rle;
            listener = rle;
        }
        m_image = ZelRef<ZelImage>::Adopt(image);
        // Added before its pixels are read, so a lookup during the load finds it.
        if (keep) AddItem(id, image);
    }
    m_listener = listener;
    // Set before the image is opened, since an image that must wait gets its data through the
    // kFilling case.
    m_state = kFilling;
    const int32_t r = m_listener->OnStreamOpen(m_stream, 0, 0);
    if (r == 0) return 0;
    if (r < 0) {  // the image failed and aborted the stream
        LetImageGo(false);
        return Stop(false, 1);
    }
    return -1;
}

int32_t AsyncImgManager::Parse(int32_t cookie) {
    for (;;) {
        int32_t bytes = 0;
        switch (m_state) {
        case kCount: {
            int32_t n;
            if (!StreamImageLoad::ReadWords(m_stream, &n, 1)) return Stop(true, 0);
            if (n == kRawList || n == kRleList) {
                m_state = n == kRawList ? kRawCount : kRleCount;
                bytes = 4;
            } else if (n >= 1 && n <= ImageLimits::kMaxItems) {
                m_count = n;
                m_state = kRecord;
                bytes = kRecordHeader;
            } else {
                return Stop(true, 0);
            }
            break;
        }
        case kRleCount:
        case kRawCount: {
            int32_t n;
            if (!StreamImageLoad::ReadWords(m_stream, &n, 1) || n < 0 || n > ImageLimits::kMaxItems)
                return Stop(true, 1);
            m_count = n;
            m_state = m_state == kRleCount ? kRleIds : kRawIds;
            bytes = 4 * n;
            break;
        }
        case kRleIds:
        case kRawIds: {
            std::vector<int32_t> ids(static_cast<size_t>(m_count));
            if (!StreamImageLoad::ReadWords(m_stream, ids.data(), m_count)) return Stop(true, 1);
            const int32_t kind = m_state == kRleIds ? AsyncRLEImage::kKind : AsyncRawImage::kKind;
            for (int32_t id : ids) {
                // A full library still lets through ids it already has; the first new one ends the
                // list, and the ids behind it are dropped.
                if (GetCount() >= ImageLimits::kMaxItems && !GetItemById(id)) break;
                AddEmpty(kind, id);
            }
            return Stop(false, 1);
        }
        case kRecord: {
            int32_t r = StartRecord();
            if (r >= 0) return r;
            break;  // the record is complete
        }
        case kFilling: {
            if (!m_listener) return 0;
            // cookie is the one this call came with: this case is entered only in the first round,
            // as an image opened inside the loop either makes Parse return or is complete at once.
            int32_t r = m_listener->OnStreamEvent(STREAM_DATA, cookie, 0);
            if (r == 0) return 0;
            if (r < 0) {  // the image failed and aborted the stream
                LetImageGo(false);
                return Stop(false, 1);
            }
            break;
        }
        default:
            return 0;
        }
        // Both ways of finishing an image meet here: read at once within StartRecord, or completed
        // by a later data event.
        if (m_state == kFilling) {
            // The record's image is complete.
            LetImageGo(false);
            if (--m_count == 0) return Stop(false, 1);
            m_state = kRecord;
            bytes = kRecordHeader;
        }
        if (m_stream->RequestData(bytes, 1) != STREAM_DATA) return 0;
    }
}
