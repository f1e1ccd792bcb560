#pragma once
#include <cstdint>

#include "zelcore/ZelImage.h"
#include "zelcore/ZelPoint.h"
#include "zelcore/ZelRef.h"

class VekKIVEngine;
class ZelCanvas;

// The picture under a table row or cell: an image by URL that the host
// engine makes on the first ask, drawn stretched over the node's rectangle
// once it has pixels.
class BackgroundImage {
public:
    // The image, asked for on the first call through the host engine the UI
    // engine holds; null when there is none.
    ZelImage* Get(VekKIVEngine* engine);
    // Stretched over size at topLeft; nothing before the image has pixels.
    void Draw(ZelCanvas* canvas, const ZelPoint& topLeft, const ZelPoint& size);
    void Reset() { m_image.Reset(); }

private:
    ZelRef<ZelImage> m_image;
    bool m_asked = false;
};
