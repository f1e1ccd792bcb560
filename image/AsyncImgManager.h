#pragma once
#include <cstdint>

#include "net/StreamListener.h"
#include "zelcore/ZelImage.h"
#include "zelcore/ZelImgManager.h"
#include "zelcore/ZelRef.h"

// An image library whose pictures, each under a 32-bit id, arrive on one
// resource stream. The stream (32-bit little-endian words) starts with N:
//   -1977  a count, then that many ids of raw images to make empty
//   -1978  a count, then that many ids of run-length images to make empty
//   N > 0  N records: a kind (1 raw, 2 run-length), an id, then that
//          image's stream form, read into the image of the id (made when
//          missing; one that is ready keeps its picture)
// Anything else is refused and the stream aborted. Every item is an
// AsyncRawImage or an AsyncRLEImage, so a picture looked up before its data
// came draws its outline. At most 65536 items and 65536 ids or records.
class AsyncImgManager : public ZelImgManager, public StreamListener {
public:
    enum ParseState : int32_t {
        kIdle = 0,
        kCount = 1,
        kRleCount = 2,
        kRawCount = 3,
        kRecord = 5,
        kRleIds = 6,
        kRawIds = 7,
        kFilling = 8,
    };
    static constexpr int32_t kRawList = -1977;
    static constexpr int32_t kRleList = -1978;

    static AsyncImgManager* Create();  // count 1, empty

    void Free() override;
    int32_t SaveToStream(ZelStream*) override { return -1; }
    int32_t LoadFmStream(ZelStream*) override { return 0; }  // a library loads from resource streams only

    // -1 while a parse runs; else 1 when the whole stream was read during
    // the call, 0 otherwise.
    int32_t OnStreamOpen(ResourceStream* stream, int32_t, int32_t) override;
    int32_t OnStreamEvent(int32_t code, intptr_t value, int32_t extra) override;

    ZelIoObject* GetItemById(int32_t id) const { return GetItemByIdNamei(id); }
    int32_t GetParseState() const { return m_state; }

private:
    AsyncImgManager() = default;
    ~AsyncImgManager() override = default;

    // 1 when the library is complete or the load stopped, else 0.
    int32_t Parse(int32_t cookie);
    // Reads a record's kind and id and opens its image: the parse result,
    // or -1 to go on with the next record.
    int32_t StartRecord();
    void AddEmpty(int32_t kind, int32_t id);
    // Ends the parse; the stream is aborted when asked.
    int32_t Stop(bool abort, int32_t result);
    // Gives up the image being filled; told first when it is not done.
    void LetImageGo(bool tell);

    ResourceStream* m_stream = nullptr;  // not owned
    int32_t m_state = kIdle;
    int32_t m_count = 0;
    StreamListener* m_listener = nullptr;  // the image being filled
    ZelRef<ZelImage> m_image;
};
