#pragma once
#include <cstdint>

#include "document/Element.h"
#include "image/LoadableImage.h"
#include "zelcore/ZelRef.h"
#include "zelcore/ZelSideTable.h"

class VekKIVEngine;
class VekUCNode;

// What a row and a cell element share: outside a table they are dropped with
// their content; without a page view the content is read and no node is
// made; otherwise the node goes to the nearest table above, and the content
// is parsed only when the table takes it. A "background" picture loads into
// the node's image until the page stops.
class TablePartElement : public Element {
public:
    void Free() override;
    int32_t ParseTag(const Markup& markup) override;
    void Stop() override;

protected:
    TablePartElement() = default;
    ~TablePartElement() override = default;

    // Makes the node and sends it to the table; null when it was refused.
    virtual VekUCNode* AddNode(VekKIVEngine* engine) = 0;
    // After the content, with the node that AddNode made.
    virtual void EndContent(VekUCNode*) {}
    // Loads url, resolved against the page, into image (the node's, null
    // when the host gives none).
    void LoadBackground(ZelImage* image, ZelString url);

private:
    bool IsInTable() const;
    // The background picture while the part holds it (m_derivedBit), else
    // null. Few parts have one: they are kept beside the parts, in a table
    // made with the first and ended with the last.
    LoadableImage* Background() const;
    void DropBackground();
    static ZelSideTable<ZelRef<LoadableImage>>* s_backgrounds;
};
