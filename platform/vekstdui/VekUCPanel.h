#pragma once
#include <cstdint>

#include "vekstdui/VekUCNode.h"
#include "zelcore/ZelImage.h"
#include "zelcore/ZelRef.h"

class VekKIV3x3Item;

// A plain framed node: draws its frame's 3x3 item over itself when its
// mode is the 3x3 mode, then its picture at its top-left, unscaled and cut
// to its size.
class VekUCPanel : public VekUCNode {
public:
    static VekUCPanel* Create(VekKIVEngine* engine, VekKIVFrame* frame);

    void Free() override;
    void Releasei() override { delete this; }
    void Paint() override;

    // Holds a reference on the image (null allowed) and releases the old.
    void SetGrpObject(ZelImage* image);
    ZelImage* GetGrpObject() const { return m_image.Get(); }
    // The frame's first item, or null.
    VekKIV3x3Item* Get3x3() const;

protected:
    VekUCPanel(VekKIVEngine* engine, VekKIVFrame* frame) : VekUCNode(engine, frame) {}
    ~VekUCPanel() override = default;

private:
    ZelRef<ZelImage> m_image;
};
