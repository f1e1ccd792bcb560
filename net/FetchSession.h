#pragma once
#include <cstdint>
#include <memory>

#include "core/PackedDateTime.h"
#include "core/host/ByteBuffer.h"
#include "core/host/MessageSession.h"
#include "zelcore/ZelString.h"

class FetchOwner;

// The message session that fetches one resource: it sends the path with the
// date and size of the copy the client holds, receives the resource into
// its buffer from byte 0 and asks for continuations.
//
// A reply is 24 bytes of header (status, date, time, part, length, count)
// and count data bytes. Replies that break the limits (a header short of 24
// bytes, a count beyond the message, a total over kMaxTotal, more data than
// the total, an unknown part, too many empty parts in a row) end the session
// with SESSION_ERROR / SESSION_ERR_DAMAGED; nothing is copied beyond the
// buffers. Each continuation is handed out once, after the part that asks
// for it.
class FetchSession final : public MessageSession {
public:
    enum State : int32_t { kIdle = 0, kStarted = 1, kRequested = 2, kReceiving = 3, kDone = 4, kCancelled = 6 };
    static constexpr int32_t kKind = 34;
    static constexpr int32_t kHeaderSize = 24;
    static constexpr int32_t kMaxTotal = 64 << 20;
    static constexpr int32_t kMaxEmptyParts = 64;
    static constexpr int32_t kRefusedStatus = -1;
    enum Part : int32_t { kPartAsked = 0, kPartLast = 1, kPartPushed = 2 };

    // Count 1; the owner and listener are usually one stream.
    static FetchSession* Create(int32_t sessionId, FetchOwner* owner, SessionListener* listener,
                                const PackedDateTime* cachedDate, int32_t resume);

    void Releasei() override;

    void SetPath(const ZelString& path) { m_path = path; }
    int32_t Start() override;
    int32_t Stop() override;
    int32_t GetRequest(const uint8_t** data, int32_t* length) override;
    int32_t OnReply(const uint8_t* data, int32_t length) override;
    // Nothing of it reaches the owner or the listener any more.
    void Cancel();
    void Detach();
    // Grows the buffer by doubling to at least n bytes (contents kept);
    // false above kMaxTotal.
    bool ReserveBuffer(int64_t n);

    int32_t GetState() const { return m_state; }
    uint8_t* GetBuffer() { return m_buffer.get(); }
    int32_t GetCapacity() const { return m_capacity; }
    int32_t GetReceived() const { return m_received; }
    int32_t GetTotal() const { return m_total; }
    int32_t GetResume() const { return m_resume; }
    int32_t& Position() { return m_position; }
    // The buffer's first n bytes are the whole resource.
    void SetContents(int32_t n);

private:
    FetchSession(int32_t sessionId, FetchOwner* owner, SessionListener* listener, const PackedDateTime* cachedDate,
                 int32_t resume);
    ~FetchSession() override = default;

    int32_t OnFirstReply(int32_t status, const PackedDateTime& date, int32_t part, int32_t length, int32_t count);
    int32_t AppendData(const uint8_t* data, int32_t count, int32_t part);
    int32_t Damaged();

    FetchOwner* m_owner;
    int32_t m_state = kIdle;
    // Not cleared when it grows: only bytes received or read from a copy
    // are ever handed out.
    std::unique_ptr<uint8_t[]> m_buffer;
    int32_t m_capacity = 0;
    int32_t m_received = 0;
    int32_t m_position = 0;
    ZelString m_path;
    ByteBuffer m_message;
    int32_t m_total = 0;
    PackedDateTime m_cachedDate;
    int32_t m_resume = 0;
    int32_t m_emptyParts = 0;  // empty parts in a row that are not the last
    bool m_continuationDue = false;  // handed out once per part that asks for it
};
