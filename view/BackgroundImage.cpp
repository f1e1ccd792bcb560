/*
 * Asks the host engine for the image once, keeps it, and draws it scaled to a given rectangle;
 * Draw uses only what an earlier Get stored.
 */
#include "view/BackgroundImage.h"

#include "core/host/ServiceKeys.h"
#include "core/host/ZelEngine.h"
#include "vekstdui/VekKIVEngine.h"
#include "zelcore/ZelCanvas.h"

ZelImage* BackgroundImage::Get(VekKIVEngine* engine) {
    if (!m_asked) {
        m_asked = true;
        ZelEngine* host = engine ? engine->GetHostEngine() : nullptr;
        // The answer is a new image by URL, whose first base is the image.
        if (host) m_image = ZelRef<ZelImage>::Adopt(static_cast<ZelImage*>(host->QueryObject(&SVC_URL_IMAGE)));
    }
    return m_image.Get();
}

void BackgroundImage::Draw(ZelCanvas* canvas, const ZelPoint& topLeft, const ZelPoint& size) {
    ZelImage* image = m_image.Get();
    // Until the image has pixels its size isn't positive, so there is no source rectangle to
    // stretch.
    if (!canvas || !image || image->GetWidth() <= 0 || image->GetHeight() <= 0 || size.x <= 0 || size.y <= 0) return;
    image->SBltTo(canvas, topLeft.x, topLeft.y, size.x, size.y, 0, 0, image->GetWidth(), image->GetHeight(), 0);
}
