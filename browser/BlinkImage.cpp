/*
 * Draws one of several held images, moving on only when a draw finds the step time passed; without
 * draws the frame stays as it is.
 */
#include "browser/BlinkImage.h"

#include "zelcore/ZelOSUtil.h"

BlinkImage::BlinkImage() : m_stepTime(ZelOSUtil::GetTimer()) {}

void BlinkImage::Free() {
    ZelImage::Free();
    m_frames.clear();
}

int32_t BlinkImage::BltTo(ZelRawImage* target, int32_t dx, int32_t dy, int32_t width, int32_t height, int32_t sx,
                          int32_t sy, uint32_t mode, intptr_t extra) {
    if (m_frames.empty()) return -1;
    const uint32_t now = ZelOSUtil::GetTimer();
    // The unsigned difference survives a timer wrap: from 0xFFFFFF00 to 0x400 is 1280 ms, a step.
    if (int32_t(now - m_stepTime) > int32_t(kStepMs)) {
        // Restarting from now makes a five-second gap advance one frame, not five.
        m_stepTime = now;
        m_index = (m_index + 1) % m_frames.size();
    }
    if (ZelImage* frame = m_frames[m_index].Get()) frame->BltTo(target, dx, dy, width, height, sx, sy, mode, extra);
    return 0;
}

void BlinkImage::AddFrame(ZelImage* image) {
    if (!image) return;
    m_frames.emplace_back(image);
    m_width = image->GetWidth();
    m_height = image->GetHeight();
}
