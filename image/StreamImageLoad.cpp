/*
 * Drives one picture's load as a state machine: header, payload, ready, with failing and
 * cancelling as ways out. Open and OnStreamEvent advance it: the sink takes the header and names
 * the payload's destination, which the decoder then fills as data arrives. Finish and Fail end a
 * load and let the stream go. LoadSync runs the same steps in one call.
 */
#include "image/StreamImageLoad.h"

#include "image/StreamFeed.h"
#include "net/ResourceStream.h"
#include "net/StreamListener.h"
#include "zelcore/ZelRawImage.h"

void StreamImageLoad::ForgetStream(bool abort) {
    // The member is cleared before Abort, so code reached from the abort finds no stream held.
    ResourceStream* stream = m_stream;
    m_stream = nullptr;
    if (abort && stream) stream->Abort();
}

int32_t StreamImageLoad::Open(ResourceStream* stream) {
    // A stream still held would go on driving the decoder against the new one.
    if (m_stream != stream) ForgetStream(true);
    m_sink.DropLoad(false);
    m_stream = stream;
    m_state = kHeader;
    // With the header not there yet the state stays kHeader, and a later STREAM_DATA event resumes
    // at ReadHeader.
    if (!m_stream || m_stream->RequestData(m_headerSize, 0) != STREAM_DATA) return 0;
    return ReadHeader();
}

int32_t StreamImageLoad::ReadHeader() {
    if (m_state != kHeader) return 0;
    int32_t room = 0;
    uint8_t* destination = m_sink.TakeHeader(m_stream, room);
    if (!destination) return Fail();
    if (!m_decoder) m_decoder = ZelRef<ChunkDecoder>::Adopt(ChunkDecoder::Create());
    m_state = kPayload;
    if (m_decoder->Start(m_stream, destination, room) != 0) return 0;
    return Finish();
}

int32_t StreamImageLoad::Finish() {
    // The decoder's Start and Step give 0 on failure as well as at the end; only IsFailed tells
    // them apart.
    if (m_decoder->IsFailed()) return Fail();
    m_sink.TakePayload();
    m_state = kReady;
    ForgetStream(false);
    return 1;
}

int32_t StreamImageLoad::Fail() {
    m_state = kFailed;
    m_decoder.Reset();
    m_sink.DropLoad(true);
    ForgetStream(true);
    return -1;
}

int32_t StreamImageLoad::OnStreamEvent(int32_t code, intptr_t value) {
    switch (code) {
    case STREAM_DATA:
        if (m_state == kHeader) return ReadHeader();
        if (m_state != kPayload || !m_decoder || m_decoder->Step(int32_t(value)) != 0) return 0;
        return Finish();
    case STREAM_ERROR:
    case STREAM_FAILED:
        // The stream ended by itself, so it is forgotten without an abort, and the answer is 0,
        // not Fail's -1.
        m_state = kFailed;
        m_decoder.Reset();
        m_sink.DropLoad(true);
        m_stream = nullptr;
        return 0;
    case STREAM_COMPLETE:
        // A load that did not finish stays where it is, drawing its outline.
        m_decoder.Reset();
        m_stream = nullptr;
        return 0;
    default:
        return 0;
    }
}

int32_t StreamImageLoad::LoadSync(ZelStream* source) {
    // The feed lives only for this call. Finish and Fail both clear m_stream, so no pointer to it
    // outlasts the return.
    StreamFeed feed(source);
    Open(&feed);
    if (m_state == kReady) return 0;
    if (m_state != kFailed) Fail();  // the data ended early
    return -1;
}

void StreamImageLoad::Cancel(bool abortStream) {
    if (m_state != kReady) m_state = kCancelled;
    ForgetStream(abortStream);
    m_sink.DropLoad(false);
}

void StreamImageLoad::Clear() {
    ForgetStream(true);
    m_sink.DropLoad(false);
    m_state = kIdle;
    m_decoder.Reset();
}

void StreamImageLoad::DrawOutline(ZelRawImage* target, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    if (!target) return;
    target->FillRect(x1, y1, x2, y1, kPlaceholderColour);
    target->FillRect(x1, y2, x2, y2, kPlaceholderColour);
    target->FillRect(x1, y1, x1, y2, kPlaceholderColour);
    target->FillRect(x2, y1, x2, y2, kPlaceholderColour);
}

bool StreamImageLoad::ReadWords(ZelStream* stream, int32_t* words, int32_t n) {
    for (int32_t i = 0; i < n; ++i) {
        uint8_t b[4];
        if (stream->Read(b, 4, 1) != 1) return false;
        // The bytes 01 02 00 00 give 513. Widening to unsigned first keeps the top byte's shift
        // out of the sign bit.
        words[i] = int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
    }
    return true;
}
