#pragma once
#include <cstdint>

#include "image/DecodeInfo.h"

class DecodeListener;

// The parameters of one codec operation. Each operation has its own, so a
// decode started from inside a listener's callback leaves the outer one's
// wanted size alone.
class DecodeParams : public DecodeInfo {
public:
    enum Mode : int32_t { kWrite = 0, kFull = 1, kInfoOnly = 3 };

    DecodeParams(DecodeListener* listener, Mode mode) : m_listener(listener), m_mode(mode) {}

    ZelPoint* GetSize() override { return &m_size; }
    int32_t* GetBitsPerPixel() override { return &m_bitsPerPixel; }
    int32_t GetOption1() override { return m_option1; }
    int32_t GetOption2() override { return m_option2; }
    int32_t GetOption3() override { return m_option3; }
    int32_t* GetOptionData() override { return &m_optionData; }

    DecodeListener* GetListener() const { return m_listener; }
    Mode GetMode() const { return m_mode; }
    // Tells the listener, when there is one.
    void Tell(int32_t code, void* data);

private:
    DecodeListener* m_listener;
    Mode m_mode;
    ZelPoint m_size;
    int32_t m_bitsPerPixel = 16;
    int32_t m_option1 = 0;
    int32_t m_option2 = 0;
    int32_t m_option3 = 0;
    int32_t m_optionData = 0;
};
