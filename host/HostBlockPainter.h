#pragma once
#include <cstdint>
#include <ostream>

#include "core/host/BlockPainter.h"

class ZelCanvas;

// The host's painter of every block: a checkerboard of 4-pixel squares
// (blue and yellow) inside a black border, so that a screenshot shows where
// each block went; the page's focus frame shows its focus over it. Opening
// and closing are logged.
class HostBlockPainter final : public BlockPainter {
public:
    static constexpr uint32_t kBlue = 0x2040C0;
    static constexpr uint32_t kYellow = 0xF0D020;
    static constexpr uint32_t kBorder = 0x000000;

    HostBlockPainter(std::ostream& log, ZelCanvas* canvas) : m_log(log), m_canvas(canvas) {}

    int32_t Open(uint32_t block, int32_t width, int32_t height) override;
    int32_t Paint(uint32_t block, const ZelRect& rect) override;
    int32_t Update(uint32_t, int32_t) override { return 0; }
    int32_t Close(uint32_t block) override;

private:
    std::ostream& m_log;
    ZelCanvas* m_canvas;  // the browser's
};
