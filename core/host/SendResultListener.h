#pragma once
#include <cstdint>

// Told once how a short message it sent ended.
class SendResultListener {
public:
    static constexpr int32_t kSent = 1;
    static constexpr int32_t kFailed = 2;

    // result kSent or kFailed; the other two are 0.
    virtual int32_t OnSendResult(int32_t result, int32_t, int32_t) = 0;

protected:
    virtual ~SendResultListener() = default;
};
