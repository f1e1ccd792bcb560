/*
 * Puts a block drawn by the host into the page. ParseTag asks for a painter by event, wraps it in
 * a node sized by the tag, or by the node's own size where the tag is silent, and offers the node
 * to the view. Without an id, a painter or a view no node is kept. Free closes the painter under
 * the number it was opened with.
 */
#include "document/tags/BlockElement.h"

#include "core/host/BlockPainter.h"
#include "core/host/EventCodes.h"
#include "document/PageContext.h"
#include "view/CustomDrawNode.h"
#include "view/PageView.h"
#include "zelcore/ZelTextUtil.h"

Element* BlockElement::Create() { return new BlockElement(); }

void BlockElement::Free() {
    Element::Free();
    if (m_painter) m_painter->Close(m_block);
    m_painter = nullptr;
}

VekUCNode* BlockElement::GetNode() { return m_node; }

int32_t BlockElement::ParseTag(const Markup& markup) {
    Element::ParseTag(markup);
    ZelString id;
    if (GetOwnAttribute(u"id", id) != 0) return 0;
    BlockRequest request;
    request.block = m_block = ZelTextUtil::Atou(id.GetBuffer());
    AddRef();  // the host may let the page go while it answers
    SendEvent(EVT_GET_BLOCK, &request);
    // At a zero count only this call still held the element, so no member may be touched
    // afterwards; request is a local and can still be read.
    const bool gone = Release() == 0;
    if (gone || !request.painter) return 0;
    m_painter = request.painter;

    PageContext* page = GetPage();
    CustomDrawNode* node = CustomDrawNode::Create(page ? page->uiEngine.Get() : nullptr);
    node->SetPainter(m_painter, m_block);
    ZelPoint size = node->GetSize();
    size.x = GetOwnSize(u"width", size.x);
    size.y = GetOwnSize(u"height", size.y);
    node->SetSize(size);
    ZelString act;
    const bool focusable = GetOwnAttribute(u"actblock", act) == 0 && ZelTextUtil::Atoi(act.GetBuffer()) == 1;
    m_painter->Open(m_block, size.x, size.y);
    PageView* view = GetView();
    if (!view) {
        node->Release();
        return 0;
    }
    if (view->AddInline(node) != 0) {
        node->Release();
        return 0;
    }
    m_node = node;
    if (focusable) view->AddFocusEntry(m_node, this, nullptr, nullptr);
    return 0;
}
