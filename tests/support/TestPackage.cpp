/*
 * Keeps frames in the order added and searches them from the front, so the first of two equal keys
 * wins.
 */
#include "support/TestPackage.h"

#include "vekstdui/VekKIVFrame.h"

VekKIVFrame* TestPackage::AddFrame(int32_t key, VekKIVFrame* frame) {
    frame->key = key;
    m_frames.push_back(frame);
    return frame;
}

void TestPackage::Free() {
    for (VekKIVFrame* frame : m_frames) VekKIVFrame::DeleteFrame(frame);
    // Emptied so that a second Free deletes nothing twice.
    m_frames.clear();
}

VekKIVFrame* TestPackage::FindFrameByKey(int32_t key) {
    for (VekKIVFrame* frame : m_frames) {
        if (frame->key == key) return frame;
    }
    return nullptr;
}
