/*
 * Paints a node as an optional 3x3 background with an image over it, holding a counted reference
 * on that image until it is replaced or the panel is freed.
 */
#include "vekstdui/VekUCPanel.h"

#include "vekstdui/VekKIVFrame.h"
#include "vekstdui/kivDraw.h"
#include "zelcore/ZelCanvas.h"

VekUCPanel* VekUCPanel::Create(VekKIVEngine* engine, VekKIVFrame* frame) { return new VekUCPanel(engine, frame); }

void VekUCPanel::Free() {
    SetGrpObject(nullptr);
    VekUCNode::Free();
}

void VekUCPanel::SetGrpObject(ZelImage* image) { m_image.Set(image); }

VekKIV3x3Item* VekUCPanel::Get3x3() const { return GetFrame() ? GetFrame()->items[0].Get() : nullptr; }

void VekUCPanel::Paint() {
    if (!m_visible) return;
    ZelCanvas* canvas = GetCanvas();
    // There is no canvas when the root of the tree has no engine.
    if (!canvas) return;
    ZelPoint p;
    ClientToScreen(&p);
    if (m_mode == kMode3x3) kivDraw3x3(canvas, Get3x3(), p.x, p.y, m_size.x, m_size.y);
    kivDrawImage(canvas, m_image.Get(), p.x, p.y, m_size.x, m_size.y);
}
