#pragma once
#include <cstdint>

// Events a message session sends to its listener (the fetch stream).
inline constexpr int32_t SESSION_QUERY = 256;         // detail: the value given to OnOpen
inline constexpr int32_t SESSION_STARTED = 257;
inline constexpr int32_t SESSION_ENDED = 513;         // the connection ended, or the data came short
inline constexpr int32_t SESSION_ERROR = 514;         // detail: a SESSION_ERR_ code
inline constexpr int32_t SESSION_REQUEST_SENT = 515;  // detail 1: the first request was handed out
inline constexpr int32_t SESSION_CANCELLED = 516;

inline constexpr int32_t SESSION_ERR_REFUSED = 529;   // the server refused the request
inline constexpr int32_t SESSION_ERR_DAMAGED = 530;   // a reply broke the message's limits

// What a message session reports to. The session id tells the sessions of
// one listener apart.
class SessionListener {
public:
    virtual int32_t OnSessionEvent(int32_t sessionId, int32_t code, int32_t detail) = 0;

protected:
    ~SessionListener() = default;
};
