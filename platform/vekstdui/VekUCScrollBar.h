#pragma once
#include <cstdint>

#include "vekstdui/VekUCNode.h"

class CommandListener;

// A scroll bar: vertical when it is at least as high as it is wide. It
// draws its frame's first item as the track and the second as the thumb
// (plain fills without them). The pen drags the thumb; each move is
// reported as OnCommand(command id, position, 0).
class VekUCScrollBar : public VekUCNode {
public:
    // Null without a frame; the bar's size starts as the frame's.
    static VekUCScrollBar* Create(VekKIVEngine* engine, VekKIVFrame* frame);

    void Releasei() override { delete this; }
    void Paint() override;
    int32_t HandleMsg(uint32_t msg, intptr_t p1, intptr_t p2) override;

    void SetMax(int32_t max);
    int32_t GetMax() const { return m_max; }
    void SetPageSize(int32_t size) { m_pageSize = size; }
    int32_t GetPageSize() const { return m_pageSize; }
    // The thumb's share of the track as a 16.16 fraction, kept in [0, 1].
    void SetBodySize(int32_t size);
    int32_t GetBodySize() const { return m_bodySize; }
    // Kept within [0, max].
    void SetPosition(int32_t position);
    int32_t GetPosition() const { return m_position; }
    void SetCommandListener(CommandListener* listener) { m_listener = listener; }

private:
    VekUCScrollBar(VekKIVEngine* engine, VekKIVFrame* frame) : VekUCNode(engine, frame) {}
    ~VekUCScrollBar() override = default;
    bool IsVertical() const { return m_size.y >= m_size.x; }
    int32_t TrackLength() const { return IsVertical() ? m_size.y : m_size.x; }
    int32_t ThumbLength() const;
    int32_t ThumbOffset() const;
    // Moves the thumb's centre to the pen point and reports a change.
    void DragTo(const ZelPoint& screen);

    int32_t m_max = 0;
    int32_t m_pageSize = 0;
    int32_t m_bodySize = 65536;
    int32_t m_position = 0;
    bool m_dragging = false;
    CommandListener* m_listener = nullptr;
};
