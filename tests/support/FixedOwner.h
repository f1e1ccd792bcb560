#pragma once
#include <cstdint>

#include "core/PageOwner.h"

// The control's side for pages laid out on their own: a fixed placement at
// the origin, the style bits given, and no navigation.
class FixedOwner : public PageOwner {
public:
    FixedOwner(int32_t width, int32_t height, int32_t style = 0) : m_size(width, height), m_style(style) {}

    int32_t GetStyle() override { return m_style; }
    void GetPlacement(ZelPoint& pos, ZelPoint& size) override {
        pos = ZelPoint(0, 0);
        size = m_size;
    }
    int32_t Back() override { return 0; }
    int32_t GoHome() override { return 0; }
    int32_t Refresh() override { return 0; }
    int32_t Navigate(const ZelString&, int32_t, const ZelString&, const ZelString&, const uint8_t*, int32_t) override {
        return 0;
    }

private:
    ZelPoint m_size;
    int32_t m_style;
};
