/*
 * Hands drawing and animation to a host painter, giving it the block number and, for drawing, the
 * node's screen rectangle; without a painter it draws nothing.
 */
#include "view/CustomDrawNode.h"

#include "core/host/BlockPainter.h"

CustomDrawNode* CustomDrawNode::Create(VekKIVEngine* engine) { return new CustomDrawNode(engine); }

void CustomDrawNode::SetPainter(BlockPainter* painter, uint32_t block) {
    m_painter = painter;
    m_block = block;
}

void CustomDrawNode::Paint() {
    if (!m_painter || !m_visible) return;
    ZelPoint p;
    ClientToScreen(&p);
    m_painter->Paint(m_block, ZelRect(p.x, p.y, p.x + m_size.x, p.y + m_size.y));
}

int32_t CustomDrawNode::Update() {
    // Keeps the node alive for the base Update should the painter's call release it.
    AddRef();
    if (m_painter) m_painter->Update(m_block, 1);
    int32_t result = VekUCNode::Update();
    Release();
    return result;
}
