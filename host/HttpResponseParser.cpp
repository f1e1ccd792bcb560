/*
 * Turns connection bytes, in whatever pieces they arrive, into a status, a header block and an
 * unframed body. Feed drives a state machine: NextLine cuts the lines, TakeBody copies body bytes,
 * and the handlers choose the next state. BodyRoom and BodyReceived are a second way in for body
 * bytes, usable only while nothing is pending. Once the state is done or broken, Feed ignores
 * further bytes.
 */
#include "host/HttpResponseParser.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace {

// Changes ASCII letters only, so the result does not depend on the locale.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

bool IsTokenChar(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("!#$%&'*+-.^_`|~").find(char(c)) != std::string_view::npos;
}

// Field text: anything but control characters (the tab allowed).
bool IsFieldText(std::string_view s) {
    return std::none_of(s.begin(), s.end(), [](char ch) {
        // Where char is signed, bytes from 0x80 up would be negative and count as control
        // characters without this cast.
        unsigned char c = static_cast<unsigned char>(ch);
        return (c < 0x20 && c != '\t') || c == 0x7F;
    });
}

// The header names that readers of the block look for in one exact case.
std::string CanonicalName(const std::string& name) {
    static const char* const kNames[] = {"Set-Cookie", "Content-Type", "Last-Modified", "Location"};
    std::string lower = Lower(name);
    for (const char* canonical : kNames)
        if (lower == Lower(canonical)) return canonical;
    return name;
}

}  // namespace

std::string HttpResponseParser::Header(const std::string& name) const {
    std::string lower = Lower(name);
    for (const auto& [key, value] : m_headers)
        if (key == lower) return value;
    return {};
}

void HttpResponseParser::Feed(const uint8_t* bytes, size_t n) {
    if (m_state == State::kDone || m_state == State::kBroken) return;
    // Without bytes left over the new ones are parsed where they are, so
    // that body bytes are copied once, into the body.
    std::string_view fed(reinterpret_cast<const char*>(bytes), n);
    if (m_pendingStart < m_pending.size()) {
        m_pending.append(fed);
        // Set after the append, which may move the storage that the view points into.
        m_input = m_pending;
    } else {
        m_pending.clear();
        m_pendingStart = 0;
        m_input = fed;
    }
    std::string line;
    bool more = true;
    while (more) {
        switch (m_state) {
            case State::kStatusLine:
                if ((more = NextLine(line))) OnStatusLine(line);
                break;
            case State::kHeaders:
                if ((more = NextLine(line))) line.empty() ? OnHeadersEnd() : OnHeaderLine(line);
                break;
            case State::kBody:
            case State::kChunkData:
                if (m_framing == Framing::kClose) {
                    // This framing has no length to count down, so all input is taken and only End
                    // can complete the body.
                    TakeBody(SIZE_MAX);
                    more = false;
                } else {
                    BodyTaken(TakeBody(m_left));
                    // Nothing left means the body or chunk is whole and the loop goes on in the
                    // next state. With 10 bytes to come and 4 in the input, m_left becomes 6 and
                    // Feed waits for more.
                    more = m_left == 0;
                }
                break;
            case State::kChunkSize:
                if ((more = NextLine(line))) OnChunkSize(line);
                break;
            case State::kChunkEnd:
                // The line end after a chunk's data reads as an empty line; anything else there
                // means the chunk size did not fit the data.
                if ((more = NextLine(line))) line.empty() ? void(m_state = State::kChunkSize) : Break();
                break;
            case State::kTrailers:
                if ((more = NextLine(line))) line.empty() ? void(m_state = State::kDone) : OnTrailerLine(line);
                break;
            case State::kDone:
            case State::kBroken:
                more = false;
                break;
        }
    }
    // Different pointers mean the caller's own bytes were parsed. They are not kept after this
    // call, so the unparsed tail is copied.
    if (m_input.data() != m_pending.data()) {
        m_pending.assign(m_input.substr(m_pendingStart));
        m_pendingStart = 0;
    } else if (m_pendingStart > 0 && m_pendingStart * 2 >= m_pending.size()) {
        // Parsed bytes go once they are a good part of what is kept.
        m_pending.erase(0, m_pendingStart);
        m_pendingStart = 0;
    }
    m_input = {};
}

void HttpResponseParser::End(bool orderly) {
    if (m_state == State::kBody && m_framing == Framing::kClose && orderly) m_state = State::kDone;
    if (m_state != State::kDone) Break();
}

bool HttpResponseParser::NextLine(std::string& line) {
    size_t lf = m_input.find('\n', m_pendingStart);
    if (lf == std::string_view::npos) {
        // Checked before the line end has come, so that a line without one cannot make m_pending
        // grow without limit.
        if (m_input.size() - m_pendingStart > kMaxLine) Break();
        return false;
    }
    // LF alone ends a line too; a CR just before it is cut off with it.
    size_t end = lf > m_pendingStart && m_input[lf - 1] == '\r' ? lf - 1 : lf;
    line.assign(m_input.substr(m_pendingStart, end - m_pendingStart));
    m_pendingStart = lf + 1;
    // A bare CR or a NUL inside a line is no HTTP; neither is a line over the limit.
    if (line.size() > kMaxLine || line.find('\r') != std::string::npos || line.find('\0') != std::string::npos) {
        Break();
        return false;
    }
    // Chunk lines stay out of these limits, since a long body may have very many. The 2 stands for
    // CR LF. Interim answers and the final head share one budget, because a new status line does
    // not reset it.
    if (m_state != State::kChunkSize && m_state != State::kChunkEnd) {
        m_headerBytes += line.size() + 2;
        if (m_headerBytes > kMaxBlock || ++m_lines > kMaxLines) {
            Break();
            return false;
        }
    }
    return true;
}

void HttpResponseParser::OnStatusLine(const std::string& line) {
    // "HTTP/1.x NNN reason"
    auto digit = [&](size_t i) { return i < line.size() && line[i] >= '0' && line[i] <= '9'; };
    // In "HTTP/1.1 200 OK" the minor version is at 7, a blank at 8 and the status at 9 to 11. The
    // reason may be missing, but whatever follows the status must start with a blank.
    if (line.compare(0, 7, "HTTP/1.") != 0 || !digit(7) || line.size() < 12 || line[8] != ' ' || !digit(9) ||
        !digit(10) || !digit(11) || (line.size() > 12 && line[12] != ' ') || !IsFieldText(line)) {
        Break();
        return;
    }
    m_status = (line[9] - '0') * 100 + (line[10] - '0') * 10 + (line[11] - '0');
    if (m_status < 100 || m_status > 599) {
        Break();
        return;
    }
    // Starts the block and headers afresh, so nothing from an interim answer stays in the final
    // one.
    m_block = line + "\r\n";
    m_headers.clear();
    m_state = State::kHeaders;
}

void HttpResponseParser::OnHeaderLine(const std::string& line) {
    // A folded line (leading blank) would let one header hide inside another.
    size_t colon = line.find(':');
    // A blank before the colon, as in "Name : x", is no token character and breaks the response
    // too.
    if (colon == std::string::npos || colon == 0 ||
        !std::all_of(line.begin(), line.begin() + long(colon), [](char c) { return IsTokenChar(static_cast<unsigned char>(c)); })) {
        Break();
        return;
    }
    std::string_view value = Trim(std::string_view(line).substr(colon + 1));
    if (!IsFieldText(value)) {
        Break();
        return;
    }
    std::string name = line.substr(0, colon);
    // The two copies differ in the name: "content-type: x" is stored in lower case for Header, and
    // stands in the block as "Content-Type: x".
    m_headers.emplace_back(Lower(name), std::string(value));
    m_block += CanonicalName(name) + ": ";
    m_block += value;
    m_block += "\r\n";
}

void HttpResponseParser::OnHeadersEnd() {
    if (m_status < 200) {
        // An interim answer; the real one follows. Nobody asked to switch protocols.
        if (m_status == 101) Break();
        else m_state = State::kStatusLine;
        return;
    }
    // These statuses have no body whatever their headers say, so any length or coding is left
    // unread.
    if (m_status == 204 || m_status == 304) {
        m_headersDone = true;
        m_state = State::kDone;
        return;
    }
    std::string coding;
    bool hasCoding = false;
    for (const auto& [key, value] : m_headers) {
        if (key != "transfer-encoding") continue;
        hasCoding = true;
        // The last coding of the last such header counts: "gzip, chunked" gives "chunked". Without
        // a comma rfind returns npos, and npos + 1 wraps to 0, which takes the whole value.
        coding = Lower(Trim(std::string_view(value).substr(value.rfind(',') + 1)));
    }
    m_state = State::kBody;
    if (hasCoding) {
        // Chunked as the last coding wins over any length; another coding runs to the close.
        m_framing = coding == "chunked" ? Framing::kChunked : Framing::kClose;
        if (m_framing == Framing::kChunked) m_state = State::kChunkSize;
        m_headersDone = true;
        return;
    }
    for (const auto& [key, value] : m_headers) {
        if (key != "content-length") continue;
        std::string_view rest = value;
        while (true) {
            size_t comma = rest.find(',');
            std::string_view item = Trim(rest.substr(0, comma));
            // At most 18 digits keep the number below what an int64_t holds, so the sum cannot
            // overflow.
            if (item.empty() || item.size() > 18 ||
                !std::all_of(item.begin(), item.end(), [](char c) { return c >= '0' && c <= '9'; })) {
                Break();
                return;
            }
            int64_t n = 0;
            for (char c : item) n = n * 10 + (c - '0');
            // -1 means no length seen yet. "5, 5" or two equal headers pass, "5, 6" does not.
            if (m_contentLength >= 0 && n != m_contentLength) {
                Break();  // two different lengths: no telling where the body ends
                return;
            }
            m_contentLength = n;
            if (comma == std::string_view::npos) break;
            rest.remove_prefix(comma + 1);
        }
    }
    // A length over the cap breaks the response before any body byte, with HeadersDone still
    // false. No length counts as 0 and passes; TakeBody then holds the body to the cap.
    m_headersDone = uint64_t(std::max<int64_t>(m_contentLength, 0)) <= m_bodyCap;
    if (!m_headersDone) {
        Break();
        return;
    }
    if (m_contentLength < 0) {
        m_framing = Framing::kClose;
        return;
    }
    m_framing = Framing::kLength;
    m_left = uint64_t(m_contentLength);
    // The announced length is only a hint: the body grows with what arrives.
    m_body.Reserve(int64_t(std::min<size_t>(m_left, kMaxReserve)));
    // No byte will come to finish an empty body, so it is complete here.
    if (m_left == 0) m_state = State::kDone;
}

void HttpResponseParser::OnChunkSize(const std::string& line) {
    size_t digits = 0;
    uint64_t size = 0;
    while (digits < line.size() && std::isxdigit(static_cast<unsigned char>(line[digits]))) {
        char c = line[digits];
        // Setting bit 0x20 makes a capital letter small, so "1A" and "1a" both give 1 * 16 + 10 =
        // 26.
        size = size * 16 + uint64_t(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
        // Sixteen hex digits fill the 64 bits; a seventeenth stops the loop and is refused below,
        // before the overflowed size is used.
        if (++digits > 16) break;
    }
    std::string_view rest = Trim(std::string_view(line).substr(std::min(digits, line.size())));
    // Extensions after ";" are ignored. The size is compared with the room left rather than added
    // to the length, so a huge one cannot wrap round.
    if (digits == 0 || digits > 16 || (!rest.empty() && rest.front() != ';') ||
        size > m_bodyCap - size_t(m_body.GetLength())) {
        Break();
        return;
    }
    if (size == 0) {
        // Trailers have a budget of their own, and are read and dropped.
        m_headerBytes = 0;
        m_lines = 0;
        m_state = State::kTrailers;
        return;
    }
    m_left = size;
    m_state = State::kChunkData;
}

void HttpResponseParser::OnTrailerLine(const std::string& line) {
    // The line is not empty here, as Feed takes an empty one for the end of the trailers.
    if (line.find(':') == std::string::npos || line[0] == ' ' || line[0] == '\t') Break();
}

uint8_t* HttpResponseParser::BodyRoom(size_t& n) {
    // Pending bytes come earlier in the stream, so Feed must use them up before new ones may go
    // straight into the body.
    if ((m_state != State::kBody && m_state != State::kChunkData) || m_pendingStart < m_pending.size()) return nullptr;
    size_t length = size_t(m_body.GetLength());
    // Only within the storage there is: the body moves only as Feed grows it
    // with bytes, which are then reported at their new place. Past the cap
    // the bytes go through Feed too, which breaks the response.
    n = std::min({n, m_framing == Framing::kClose ? SIZE_MAX : size_t(m_left), m_bodyCap - length,
                  size_t(m_body.GetCapacity()) - length});
    return n > 0 ? m_body.GetData() + length : nullptr;
}

void HttpResponseParser::BodyReceived(size_t n) {
    m_body.SetLength(m_body.GetLength() + int32_t(n));
    // m_left means nothing for a body that runs to the close. For the others n must stay within
    // the room given, or the unsigned m_left would wrap.
    if (m_framing != Framing::kClose) BodyTaken(n);
}

void HttpResponseParser::BodyTaken(size_t n) {
    m_left -= n;
    // A body of known length ends the response; a chunk still has its line end to come.
    if (m_left == 0 && m_state == State::kBody) m_state = State::kDone;
    if (m_left == 0 && m_state == State::kChunkData) m_state = State::kChunkEnd;
}

size_t HttpResponseParser::TakeBody(size_t max) {
    size_t n = std::min(m_input.size() - m_pendingStart, max);
    // Checked before writing: a piece that would pass the cap breaks the response and none of it
    // is stored.
    if (n > m_bodyCap - size_t(m_body.GetLength()) ||
        m_body.WriteBytes(m_input.data() + m_pendingStart, int32_t(n), false) < 0) {
        Break();
        return 0;
    }
    m_pendingStart += n;
    return n;
}
