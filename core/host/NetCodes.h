#pragma once
#include <cstdint>

// The codes of the transport events an HTTP transport reports to its stream
// (and the stream passes on to its client in a TransportEvent). Events
// report; queries ask, and the answer is the listener's result.
inline constexpr int32_t NET_STAGE_1 = 0x100001;           // connecting
inline constexpr int32_t NET_STAGE_2 = 0x100002;           // connected
inline constexpr int32_t NET_RESPONSE_START = 0x100003;    // data: status; size: content length or <= 0
inline constexpr int32_t NET_COMPLETE = 0x100005;          // data: the whole body; size: its length
inline constexpr int32_t NET_FAILED = 0x100006;
inline constexpr int32_t NET_CONNECTION_LOST = 0x100007;
inline constexpr int32_t NET_DATA = 0x100008;              // data: the body so far; size: its length
inline constexpr int32_t NET_ASK_POST = 0x110001;          // query: non-zero for a POST
inline constexpr int32_t NET_BUILD_HEADERS = 0x110002;     // data: ZelString* request header text to extend
inline constexpr int32_t NET_GET_BODY = 0x110003;          // data: ByteBuffer* to fill; size: int32_t* length
inline constexpr int32_t NET_RESPONSE_HEADERS = 0x110004;  // data: ZelString* header block, or null
inline constexpr int32_t NET_REDIRECT = 0x110007;          // data: ZelString* the new absolute URL
inline constexpr int32_t NET_HTTP_STATUS = 0x120001;       // query: data: status
