/*
 * Builds the panel for a picture or a rule and drives the picture's loading. ParseImage places the
 * panel first, because LoadImage needs it to attach the image; the loader then reports back
 * through OnImageEvent, which answers size queries, reflows the page and starts the next load. One
 * UrlImage serves the placeholder, the real picture and the failure picture in turn.
 * m_placeholderShown and m_pendingUrl record which of them is loading and what is still to come,
 * so both must be updated before each LoadImage.
 */
#include "document/tags/ImageElement.h"

#include <algorithm>
#include <utility>

#include "core/host/EventCodes.h"
#include "core/host/ImageRequest.h"
#include "core/host/ServiceKeys.h"
#include "core/host/SkinFrames.h"
#include "core/host/ZelEngine.h"
#include "document/Markup.h"
#include "document/PageContext.h"
#include "image/DecodeInfo.h"
#include "image/UrlImage.h"
#include "net/NetManager.h"
#include "vekstdui/VekKIVEngine.h"
#include "vekstdui/VekKIVFrame.h"
#include "vekstdui/VekUCPanel.h"
#include "view/ClickPanel.h"
#include "view/PageView.h"
#include "zelcore/ZelCanvas.h"
#include "zelcore/ZelTextUtil.h"

namespace {

bool SideValid(int64_t side) { return side >= 1 && side <= ImageElement::kMaxSide; }

// The two proportional rules: a missing side follows the given one.
void Proportion(int64_t& width, int64_t& height, const ZelPoint& natural) {
    // For a natural size of 200x100, a height of 50 alone gives a width of 200 * 50 / 100 = 100.
    // If both sides are missing neither rule applies, and the caller falls back to the natural
    // size.
    if (width <= 0 && height > 0 && natural.y != 0) width = natural.x * height / natural.y;
    if (width > 0 && height <= 0 && natural.x != 0) height = natural.y * width / natural.x;
}

}  // namespace

ImageElement::ImageElement() { m_kind = KIND_IMG; }

Element* ImageElement::Create() { return new ImageElement(); }

VekUCNode* ImageElement::GetNode() { return m_node; }

void ImageElement::Free() {
    Stop();
    if (m_image) {
        // The panel may keep the image after us and after the page's
        // manager: it must call neither back.
        m_image->SetLoadListener(nullptr);
        m_image->SetDownloader(nullptr);
        m_image.Reset();
    }
    m_node = nullptr;
    Element::Free();
}

void ImageElement::Stop() {
    if (m_kind == KIND_IMG && m_image) m_image->Cancel();
}

int32_t ImageElement::GetOwnAttribute(const char16_t* name, ZelString& out) {
    int32_t found = Element::GetOwnAttribute(name, out);
    if (found == 0 && ZelTextUtil::Strcmp(name, u"src") == 0 && out.GetFirstFolder() == u"dir") ResolveUrl(out);
    return found;
}

int32_t ImageElement::ParseTag(const Markup& markup) {
    Element::ParseTag(markup);
    Markup tag;
    markup.TagName(false, tag);
    if (tag.Equals("img")) ParseImage();
    else if (tag.Equals("hr")) ParseRule();
    return 0;
}

int32_t ImageElement::CanvasBits() const {
    PageContext* page = GetPage();
    ZelCanvas* canvas = page && page->uiEngine ? page->uiEngine->GetCanvas() : nullptr;
    return canvas ? canvas->GetBitsPerPixel() : 16;
}

ZelString ImageElement::ImageFolder() const {
    PageContext* page = GetPage();
    if (!page || !page->hostEngine) return ZelString();
    auto* folder = static_cast<const ZelString*>(page->hostEngine->QueryObject(&SVC_IMAGE_FOLDER));
    return folder ? *folder : ZelString();
}

bool ImageElement::Place(VekUCPanel* panel) {
    if (GetView()->AddInline(panel) == 0) return true;
    panel->Release();
    return false;
}

void ImageElement::ParseImage() {
    m_kind = KIND_IMG;
    PageContext* page = GetPage();
    if (!page || !GetView() || !page->uiEngine) return;
    // A link whose first child this is makes the panel report its presses.
    VekUCPanel* panel = ClickPanel::Create(page->uiEngine.Get(), nullptr);
    panel->SetVisible(1);
    panel->SetEnabled(1);
    // A cell at any depth above counts, not just the direct parent. A width or height attribute
    // below still overrides the mode, leaving the side not given at -1 for Proportion to work out.
    for (Element* e = GetParent(); e; e = e->GetParent()) {
        if (e->GetKind() != KIND_TD) continue;
        // A negative width stretches the panel over the rest of the row.
        m_size = ZelPoint(-1, -1);
        panel->SetSize(m_size);
        m_sizeMode = kSizeCell;
        break;
    }
    ZelString value;
    if (GetOwnAttribute(u"id", value) == 0) {
        ImageRequest request;
        request.id = ZelTextUtil::Atou(value.GetBuffer());
        SendEvent(EVT_GET_IMAGE, &request);
        panel->SetGrpObject(request.image);
        if (request.image) panel->SetSize(ZelPoint(request.image->GetWidth(), request.image->GetHeight()));
    }
    if (GetOwnAttribute(u"width", value) == 0) {
        m_sizeMode = kSizeAttributes;
        m_size.x = ZelTextUtil::Atoi(value.GetBuffer());
    }
    if (GetOwnAttribute(u"height", value) == 0) {
        m_sizeMode = kSizeAttributes;
        m_size.y = ZelTextUtil::Atoi(value.GetBuffer());
    }
    Element* parent = GetParent();
    const bool inLink = parent && (parent->GetKind() == KIND_LINK || parent->GetKind() == KIND_LINK_LOCAL);
    if (!Place(panel)) return;
    m_node = panel;
    if (inLink) GetView()->AddFocusEntry(panel, this, nullptr, nullptr);
    // Read back after placement, so the size the panel has in its row becomes the limit in
    // AnswerSizeQuery.
    if (m_sizeMode == kSizeCell) m_size = panel->GetSize();

    if (GetOwnAttribute(u"src", value) != 0) return;
    ResolveUrl(value);
    ZelString folder = ImageFolder();
    if (value.GetLength() > 7 && value.Left(7).ToLower() == u"http://" && CanvasBits() != 8 && !folder.IsEmpty()) {
        m_pendingUrl = value;
        value = folder + kPlaceholderName;
        m_placeholderShown = 1;
    }
    LoadImage(value);
}

void ImageElement::AddGapRow() {
    PageView* view = GetView();
    view->NewRow(nullptr);
    ScrollBox* gap = ScrollBox::Create(GetPage()->uiEngine.Get());
    gap->SetSize(ZelPoint(-1, kGapHeight));
    if (view->AddInline(gap) != 0) gap->Release();
    view->NewRow(nullptr);
}

// The first gap call ends by opening the row the rule goes into, and the second closes that row,
// so the rule stands alone between two gaps. With no view the panel is released again.
void ImageElement::ParseRule() {
    m_kind = KIND_HR;
    PageContext* page = GetPage();
    if (!page || !page->uiEngine) return;
    VekKIVFrame* frame = page->uiEngine->FindFrameByKey(FRAME_RULE);
    if (!frame) return;
    frame->pos = ZelPoint(0, 0);
    VekUCPanel* panel = VekUCPanel::Create(page->uiEngine.Get(), frame);
    panel->SetVisible(1);
    panel->SetEnabled(1);
    panel->SetMode(VekUCNode::kMode3x3);
    if (GetView()) AddGapRow();
    ZelPoint size(-1, panel->GetSize().y);
    // Kept to what the layout can hold, as every size a page gives.
    size.y = GetOwnSize(u"size", size.y);
    size.x = GetOwnSize(u"width", size.x);
    panel->SetSize(size);
    if (!GetView()) {
        panel->Release();
        return;
    }
    if (Place(panel)) m_node = panel;
    AddGapRow();
}

// The image is made once and reused by later calls. Downloader and listener are set before Load,
// so reports made during the load already reach OnImageEvent.
int32_t ImageElement::LoadImage(const ZelString& url) {
    if (!m_image) {
        if (!GetPage() || !GetPage()->hostEngine || !m_node) return -1;
        m_image = ZelRef<UrlImage>::Adopt(static_cast<UrlImage*>(GetPage()->hostEngine->QueryObject(&SVC_URL_IMAGE)));
        if (!m_image) return -1;
        m_image->SetDownloader(GetPage()->manager.Get());
        m_image->SetLoadListener(this);
        m_node->SetGrpObject(m_image.Get());
    }
    return m_image->Load(url, CanvasBits(), GetPage()->imageRequestFlags);
}

// Chooses the panel's size once the picture's natural size is known. With a width attribute of
// 100, no height and a natural 400x200, the height becomes 200 * 100 / 400 = 50. In a cell each
// side is first capped by the natural one: a limit of 150x-1 and a natural 300x200 give 150x100.
// The result goes back into info only when the wanted size, not the natural one, was asked for.
void ImageElement::AnswerSizeQuery(DecodeInfo* info) {
    const ZelPoint natural = *info->GetSize();
    int64_t width = m_size.x, height = m_size.y;
    bool write = true;
    if (m_placeholderShown) {
        width = natural.x;
        height = natural.y;
        write = false;
    } else if (m_sizeMode == kSizeAttributes) {
        Proportion(width, height, natural);
    } else if (m_sizeMode == kSizeCell) {
        width = std::min<int64_t>(width, natural.x);
        height = std::min<int64_t>(height, natural.y);
        Proportion(width, height, natural);
    } else {
        width = natural.x;
        height = natural.y;
        write = false;
    }
    if (!SideValid(width) || !SideValid(height)) {
        width = natural.x;
        height = natural.y;
    }
    const ZelPoint shown{int32_t(width), int32_t(height)};
    if (write) *info->GetSize() = shown;
    // The placeholder is left out here, or its size would become the limit for the real picture
    // that follows.
    if (m_sizeMode == kSizeCell && !m_placeholderShown) m_size = shown;
    m_node->SetSize(shown);
}

int32_t ImageElement::OnImageEvent(int32_t code, intptr_t argument) {
    // A reload of the page may let us go from inside a report.
    ZelRef<ImageElement> hold(this);
    switch (code) {
        case IMAGE_SIZE_QUERY:
            if (argument && m_node) AnswerSizeQuery(reinterpret_cast<DecodeInfo*>(argument));
            break;
        case IMAGE_READY:
            if (m_node && m_image) m_node->SetSize(ZelPoint(m_image->GetWidth(), m_image->GetHeight()));
            if (GetView()) GetView()->Reflow();
            if (!m_pendingUrl.IsEmpty()) {
                m_placeholderShown = 0;
                // The exchange empties m_pendingUrl before the load starts, so a report from
                // inside LoadImage cannot start the same URL twice.
                LoadImage(std::exchange(m_pendingUrl, ZelString()));
            }
            break;
        case IMAGE_FAILED: {
            if (GetView()) GetView()->Reflow();
            ZelString folder = ImageFolder();
            // The flag also covers the failure picture, which ends the chain. A failed real
            // picture (flag 0) loads the failure picture and sets the flag; if that fails too, the
            // flag is set and nothing is pending, so loading stops. A failed placeholder skips
            // this branch and goes on to the pending URL.
            if (!m_placeholderShown && CanvasBits() != 8 && !folder.IsEmpty()) {
                m_placeholderShown = 1;
                LoadImage(folder + kFailureName);
            } else if (!m_pendingUrl.IsEmpty()) {
                m_placeholderShown = 0;
                LoadImage(std::exchange(m_pendingUrl, ZelString()));
            }
            break;
        }
        default:
            break;
    }
    return 0;
}
