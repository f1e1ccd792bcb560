/*
 * Carries one resource fetch as a state machine: GetRequest hands out the next message to send and
 * OnReply takes each answer. The first reply fixes the total, grows the buffer and lets the owner
 * restore the bytes already held; accepted parts are then appended at m_received. Owner calls can
 * cancel the session midway, so m_state is checked again after them. Errors go out through Notify,
 * progress through the owner.
 */
#include "net/FetchSession.h"

#include <cstring>

#include "net/FetchOwner.h"

namespace {

// Built byte by byte, so neither alignment nor the host's byte order matters; FF FF FF FF gives
// -1, which is kRefusedStatus.
int32_t ReadWord(const uint8_t* at) {
    uint32_t v = uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
    return int32_t(v);
}

}  // namespace

FetchSession* FetchSession::Create(int32_t sessionId, FetchOwner* owner, SessionListener* listener,
                                   const PackedDateTime* cachedDate, int32_t resume) {
    return new FetchSession(sessionId, owner, listener, cachedDate, resume);
}

FetchSession::FetchSession(int32_t sessionId, FetchOwner* owner, SessionListener* listener,
                           const PackedDateTime* cachedDate, int32_t resume)
    : MessageSession(sessionId, listener, kKind), m_owner(owner), m_resume(resume < 0 ? 0 : resume) {
    if (cachedDate) m_cachedDate = *cachedDate;
    ReserveBuffer(10240);
}

void FetchSession::Releasei() { delete this; }

bool FetchSession::ReserveBuffer(int64_t n) {
    if (n > kMaxTotal) return false;
    int64_t capacity = m_capacity > 0 ? m_capacity : 1024;
    while (capacity < n) capacity *= 2;
    if (capacity == m_capacity) return true;
    auto grown = std::make_unique_for_overwrite<uint8_t[]>(size_t(capacity));
    // Just the first m_received bytes count as contents; pointers taken from GetBuffer earlier
    // become invalid here.
    if (m_received > 0) memcpy(grown.get(), m_buffer.get(), size_t(m_received));
    m_buffer = std::move(grown);
    m_capacity = int32_t(capacity);
    return true;
}

void FetchSession::SetContents(int32_t n) {
    m_received = m_total = n;
    m_position = 0;
}

int32_t FetchSession::Start() {
    m_state = kStarted;
    m_total = m_received = m_position = 0;
    Notify(SESSION_STARTED, 0);
    return 1;
}

int32_t FetchSession::Stop() {
    if (m_state != kDone) Notify(SESSION_ENDED, 0);
    m_state = kIdle;
    return 0;
}

void FetchSession::Cancel() {
    // Detach alone would let replies go on filling the buffer; this state makes a later OnReply
    // answer kUnexpected and ends a reply that is still being handled.
    m_state = kCancelled;
    Detach();
}

void FetchSession::Detach() {
    m_owner = nullptr;
    SetListener(nullptr);
}

int32_t FetchSession::GetRequest(const uint8_t** data, int32_t* length) {
    if (m_state == kStarted) {
        m_message.Reset();
        m_message.WriteString(m_path);
        m_message.WriteInt(int32_t(m_cachedDate.date));
        m_message.WriteInt(int32_t(m_cachedDate.time));
        m_message.WriteInt(0);
        m_message.WriteInt(m_resume);
        m_message.WriteInt(0);
        m_state = kRequested;
        Notify(SESSION_REQUEST_SENT, 1);
    } else if (m_state == kReceiving && m_continuationDue) {
        // Cleared as it is handed out, so a second call returns 0 until another kPartAsked part
        // arrives. The first word sent is the offset to go on from, resumed bytes included.
        m_continuationDue = false;
        m_message.Reset();
        m_message.WriteInt(m_received);
        m_message.WriteInt(0);
    } else {
        return 0;
    }
    *data = m_message.GetData();
    *length = m_message.GetLength();
    return kRequestReady;
}

int32_t FetchSession::Damaged() {
    m_state = kDone;
    Notify(SESSION_ERROR, SESSION_ERR_DAMAGED);
    return kEnded;
}

int32_t FetchSession::OnReply(const uint8_t* data, int32_t length) {
    if (m_state != kRequested && m_state != kReceiving) return kUnexpected;
    if (!data || length < 4) return Damaged();
    int32_t status = ReadWord(data);
    if (status == kRefusedStatus) {
        m_state = kDone;
        Notify(SESSION_ERROR, SESSION_ERR_REFUSED);
        return kEnded;
    }
    if (length < kHeaderSize) return Damaged();
    PackedDateTime date;
    date.date = uint32_t(ReadWord(data + 4));
    date.time = uint32_t(ReadWord(data + 8));
    int32_t part = ReadWord(data + 12);
    int32_t resourceLength = ReadWord(data + 16);
    int32_t count = ReadWord(data + 20);
    // The length is at least 24 here, so comparing by subtraction cannot wrap however large count
    // is: a 100-byte message allows at most 76 data bytes.
    if (count < 0 || count > length - kHeaderSize || part < kPartAsked || part > kPartPushed) return Damaged();
    if (m_state == kRequested) {
        int32_t answer = OnFirstReply(status, date, part, resourceLength, count);
        if (answer >= 0) return answer;
    }
    return AppendData(data + kHeaderSize, count, part);
}

// -1 when the data is to be appended.
int32_t FetchSession::OnFirstReply(int32_t status, const PackedDateTime& date, int32_t part, int32_t length,
                                   int32_t count) {
    bool resumed = status != 0;
    if (resumed && part == kPartLast && count == 0) {
        m_state = kDone;
        if (m_owner) m_owner->ServeCachedFile();
        return kEnded;
    }
    // Added in 64 bits, then limited: with 1000 bytes held and a length of 500, the total is 1500
    // and data goes in from offset 1000.
    int64_t total = int64_t(resumed ? m_resume : 0) + length;
    if (length < 0 || total > kMaxTotal || !ReserveBuffer(total)) return Damaged();
    m_total = int32_t(total);
    // Changed only after ReserveBuffer, which copies m_received bytes out of the old buffer and
    // could read past its end if the resumed count were already in place.
    m_received = resumed ? m_resume : 0;
    m_position = 0;
    m_emptyParts = 0;
    m_state = kReceiving;
    if (m_owner) {
        m_owner->SetResourceInfo(date, m_total);
        if (m_state != kReceiving) return kEnded;
        if (!m_owner->PreparePartialFile(date, resumed)) return Damaged();
    }
    return m_state == kReceiving ? -1 : kEnded;
}

int32_t FetchSession::AppendData(const uint8_t* data, int32_t count, int32_t part) {
    // The first reply made the capacity cover m_total, so this check also keeps the copy inside
    // the buffer.
    if (int64_t(m_received) + count > m_total) return Damaged();
    if (count == 0 && part != kPartLast) {
        if (++m_emptyParts > kMaxEmptyParts) return Damaged();
    } else {
        m_emptyParts = 0;
    }
    if (count > 0) memcpy(m_buffer.get() + m_received, data, size_t(count));
    m_received += count;
    // A last part that leaves the total unreached counts as an end, not as damage; the stream
    // turns it into STREAM_FAILED.
    if (part == kPartLast && m_received != m_total) {
        m_state = kDone;
        Notify(SESSION_ENDED, 0);
        return kEnded;
    }
    m_state = part == kPartLast ? kDone : kReceiving;
    if (m_owner) m_owner->OnProgress(part == kPartLast);
    // The owner may have cancelled the session meanwhile.
    if (m_state != kReceiving) return kEnded;
    m_continuationDue = part == kPartAsked;
    return m_continuationDue ? kRequestReady : kMoreComing;
}
