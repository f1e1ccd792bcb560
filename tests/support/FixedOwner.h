#pragma once
#include <cstdint>

#include "core/PageOwner.h"
#include "zelcore/ZelPoint.h"
#include "zelcore/ZelString.h"

// The control's side of a page: a fixed placement at (0, 0) and no
// navigation.
class FixedOwner : public PageOwner {
public:
    explicit FixedOwner(ZelPoint size) : m_size(size) {}

    int32_t GetStyle() override { return 0; }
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
};
