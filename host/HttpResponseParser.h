#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/host/ByteBuffer.h"

// Reads one HTTP/1.x response from the bytes of a connection: interim 1xx
// answers are skipped, the header block of the final one is checked and
// normalised, and the body comes out without its transfer framing
// (Content-Length, chunked with extensions and trailers, or up to the
// close). Anything malformed or over a limit ends it as broken.
class HttpResponseParser {
public:
    static constexpr size_t kMaxBlock = 64 * 1024;  // header bytes of a response (and of its trailers)
    static constexpr size_t kMaxLine = 8 * 1024;
    static constexpr size_t kMaxLines = 100;
    static constexpr size_t kMaxReserve = 1024 * 1024;  // room taken up front for an announced body

    explicit HttpResponseParser(size_t bodyCap) : m_bodyCap(bodyCap) {}

    void Feed(const uint8_t* bytes, size_t n);
    // Inside the body with nothing left over from Feed: where the next body
    // bytes can be received straight into, with n lowered to what the body
    // takes (its framing, the cap and the storage it has, which this never
    // grows or moves); null when bytes must go through Feed.
    uint8_t* BodyRoom(size_t& n);
    // n bytes, at most the room given, were written there: taken as Feed
    // would take them.
    void BodyReceived(size_t n);
    // The connection ended: orderly (the peer closed) or not (a reset). Only
    // a body that runs to the close ends complete by it.
    void End(bool orderly);

    bool HeadersDone() const { return m_headersDone; }
    bool Complete() const { return m_state == State::kDone; }
    bool Broken() const { return m_state == State::kBroken; }

    int32_t Status() const { return m_status; }
    // The announced body length; -1 when none is (chunked, up to the close).
    int64_t ContentLength() const { return m_contentLength; }
    // The status line and every header as "Name: value", each ending with
    // CR LF, one byte per character as received.
    const std::string& Block() const { return m_block; }
    // The first value of the header (any case of its name); empty without.
    std::string Header(const std::string& name) const;
    const ByteBuffer& Body() const { return m_body; }

private:
    enum class State { kStatusLine, kHeaders, kBody, kChunkSize, kChunkData, kChunkEnd, kTrailers, kDone, kBroken };
    enum class Framing { kNone, kLength, kChunked, kClose };

    // The next line of the pending bytes (without its end) or false when
    // it is not all there yet; breaks the response on a line over the limit.
    bool NextLine(std::string& line);
    void OnStatusLine(const std::string& line);
    void OnHeaderLine(const std::string& line);
    void OnHeadersEnd();
    void OnChunkSize(const std::string& line);
    void OnTrailerLine(const std::string& line);
    // Moves up to max bytes of unparsed input into the body (against the cap).
    size_t TakeBody(size_t max);
    // n body bytes are in: the body or chunk moves on by them.
    void BodyTaken(size_t n);
    void Break() { m_state = State::kBroken; }

    size_t m_bodyCap;
    State m_state = State::kStatusLine;
    bool m_headersDone = false;  // the final response's head was whole and good
    Framing m_framing = Framing::kNone;
    std::string m_pending;  // bytes not yet parsed, kept from one Feed to the next
    std::string_view m_input;  // what Feed parses: m_pending, or the caller's bytes when nothing was kept
    size_t m_pendingStart = 0;  // into m_input
    size_t m_headerBytes = 0;
    size_t m_lines = 0;
    int32_t m_status = 0;
    int64_t m_contentLength = -1;
    uint64_t m_left = 0;  // body or chunk bytes still to come
    std::string m_block;
    std::vector<std::pair<std::string, std::string>> m_headers;  // lower-case name, value
    ByteBuffer m_body;
};
