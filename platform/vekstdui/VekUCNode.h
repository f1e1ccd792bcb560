#pragma once
#include "zelcore/ZelString.h"
#include <cstdint>
#include <memory>
#include <vector>

#include "zelcore/ZelCompactPtr.h"
#include "zelcore/ZelObject.h"
#include "zelcore/ZelPoint.h"

class VekKIVEngine;
class VekKIVFrame;
class ZelCanvas;
struct VekKIVLayout;
template <typename Record>
class ZelSideTable;

// The UI library's node: a counted object in a tree of siblings under a
// parent. The tree owns its children: a node added to a parent hands its
// reference over, and Free releases every child.
//
// Virtual operations are declared in the library's slot order.
class VekUCNode : public ZelObject {
public:
    static constexpr int32_t kMode3x3 = 2;  // mode value of nodes that draw their frame's 3x3 item

    // A node made from a frame takes the frame's stored position and size.
    VekUCNode(VekKIVEngine* engine, VekKIVFrame* frame);

    // Nodes come from a pool of their own: the slots that a released page's
    // nodes leave are taken by the next page's nodes, so that these stay
    // together instead of being strewn over the slots of other objects.
    static void* operator new(size_t size);
    static void operator delete(void* p, size_t size);
    // The range of that pool, which the tree's links (ZelCompactPtr) count from.
    static const ZelSmallPool::Range& CompactRange() { return s_range; }

    void Free() override;                                  // 0
    void Releasei() override;                              // 1
    ~VekUCNode() override;                                 // 2
    virtual void UpdateFade() {}                           // 3
    virtual void AddPre(VekUCNode* node);                  // 4
    virtual void AddNext(VekUCNode* node);                 // 5
    virtual void AddLast(VekUCNode* node);                 // 6
    // 0 when attached; -1 for null or a node that already has a parent.
    virtual int32_t AddChild(VekUCNode* node);             // 7
    virtual void AddChildFirst(VekUCNode* node);           // 8
    virtual void Remove();                                 // 9
    virtual void MoveToFront();                            // 10
    virtual void MoveToBackground();                       // 11
    virtual void ReleaseAllChild();                        // 12
    virtual void ReleaseAll();                             // 13
    virtual void SetFadeFactor(int32_t) {}                 // 14
    virtual void ClientToScreen(ZelPoint* point);          // 15
    virtual void SetPos(const ZelPoint& p) { m_pos = p; }  // 16
    virtual ZelPoint GetPos() const { return m_pos; }      // 17
    virtual void SetInitPos(const ZelPoint& p) { SetAnimPos(kInit, p); }  // 18
    virtual ZelPoint GetInitPos() const { return AnimPos(kInit); }        // 19
    virtual void SetEndPos(const ZelPoint& p) { SetAnimPos(kEnd, p); }    // 20
    virtual ZelPoint GetEndPos() const { return AnimPos(kEnd); }          // 21
    virtual void SetTgtPos(const ZelPoint& p) { SetAnimPos(kTgt, p); }    // 22
    virtual ZelPoint GetTgtPos() const { return AnimPos(kTgt); }          // 23
    // The position and the three animation positions at once.
    virtual void SetPosEx(const ZelPoint& p);              // 24
    // Stores exactly what it is given (row reflow relies on it).
    virtual void SetSize(const ZelPoint& size);            // 25
    virtual ZelPoint GetSize() const { return m_size; }    // 26
    virtual int32_t IsEnabled() const { return m_enabled; }        // 27
    virtual void SetEnabled(int32_t f) { m_enabled = f ? 1 : 0; }  // 28
    virtual int32_t IsVisible() const { return m_visible; }        // 29
    virtual void SetVisible(int32_t f) { m_visible = f ? 1 : 0; }  // 30
    virtual int32_t IsFocused() const { return m_focused; }        // 31
    virtual void SetFocused(int32_t f) { m_focused = f ? 1 : 0; }  // 32
    virtual void SetCommandId(int32_t id);                         // 33
    virtual int32_t GetCommandId() const { return CommandId(); }   // 34
    virtual void SetUserValue(intptr_t v);                         // 35
    virtual intptr_t GetUserValue() const;                         // 36
    // The parent's canvas; a root node draws on its engine's canvas.
    virtual ZelCanvas* GetCanvas();                        // 37
    virtual void Draw() { DrawEx(); }                      // 38
    // When visible: Paint, then every child's DrawEx in order.
    virtual void DrawEx();                                 // 39
    virtual void Paint() {}                                // 40
    // Update on this node, then on each node below it that takes updates,
    // in tree order; the rest of the tree is not visited.
    virtual void UpdateTree();                             // 41
    virtual int32_t Update() { return 0; }                 // 42
    virtual int32_t HandleMsg(uint32_t, intptr_t, intptr_t) { return 0; }  // 43
    // When visible: HandleMsg, then each child's SendMsg until one answers
    // non-zero. Delivery stops when the form being served is closed.
    virtual int32_t SendMsg(uint32_t msg, intptr_t p1, intptr_t p2);  // 44
    // SendMsg to each later sibling until one answers non-zero.
    virtual int32_t BrotherCastMsg(uint32_t msg, intptr_t p1, intptr_t p2);  // 45
    // [o.x, o.x + w) x [o.y, o.y + h) with o the node's origin on screen.
    virtual int32_t InClient(const ZelPoint& screen);      // 46
    // Screen point to node-local point.
    virtual void ClientPos(ZelPoint* point);               // 47
    // The first node of the subtree with the command id, or null.
    virtual VekUCNode* FindNode(int32_t commandId);        // 48
    virtual int32_t ApplyLayout(VekUCNode*, const VekKIVLayout&) { return 0; }  // 49
    virtual void MoveIn() {}                               // 50
    virtual void MoveOut() {}                              // 51
    virtual int32_t ReservedHookA() { return 0; }          // 52
    virtual int32_t ReservedHookB() { return 0; }          // 53
    virtual int32_t ReservedHookC() { return 0; }          // 54
    virtual int32_t ReservedHookD() { return 1; }          // 55
    virtual int32_t ReservedHookE() { return 0; }          // 56
    // Not a slot of the platform's node: what a layout dump shows of the
    // node beside its class and place (a label's text in quotes, a row's
    // kind).
    virtual ZelString GetDumpText() const { return ZelString(); }
    // Not a slot either: whether Update does work, so that UpdateTree
    // visits this node when it is below the node updated. Fixed for the
    // node's life.
    virtual bool TakesUpdates() const { return false; }
    // text in double quotes, escaped as ZelLogText::Quote does: page text
    // in a dump sends nothing to the terminal.
    static ZelString Quoted(const ZelString& text);

    VekUCNode* GetNext() const { return m_next; }
    VekUCNode* GetPrev() const { return IsFirstChild() ? nullptr : m_prev; }
    VekUCNode* GetParent() const { return m_parent; }
    VekUCNode* GetFirstChild() const { return m_leaf ? nullptr : m_firstChild.Get(); }
    VekUCNode* GetLastChild() const {
        VekUCNode* first = GetFirstChild();
        return first ? first->m_prev.Get() : nullptr;
    }
    // Sets the parent link only (scroll bars, tooltips and frame panels
    // that a node draws itself).
    void SetParent(VekUCNode* parent) { m_parent = parent; }
    VekKIVEngine* GetEngine() const;
    VekKIVFrame* GetFrame() const;
    // Modes are small codes (0 plain, kMode3x3).
    int32_t GetMode() const { return m_mode; }
    void SetMode(int32_t mode) { m_mode = int8_t(mode); }
    // Moves the initial, end and target positions by (dx, dy) at once, each
    // kept to the 32-bit range.
    void ShiftAnimPos(int64_t dx, int64_t dy);

    // Counts the changes of links (in any tree) that may change a list of
    // the nodes taking updates: those of a node that takes updates or has
    // one below it. Lists can be kept until it moves.
    static uint32_t GetUpdateLinkGeneration() { return s_updateLinkGeneration; }
    // The nodes below root that take updates, in tree order. Only the
    // subtrees that hold such nodes are walked.
    static std::vector<VekUCNode*> FindNodesTakingUpdates(VekUCNode* root);

    // Changes with every change of the children's links or sizes, so that
    // containers can keep sums over their children. Values are drawn from
    // one count for all nodes: a value names one node's children as they
    // were at one time.
    uint32_t GetChildGeneration() const { return m_leaf ? 0 : m_childGeneration; }
    void NoteChildChange() {
        if (m_leaf) return;
        m_childGeneration = ++s_childGeneration;
        m_childrenSummed = 0;
    }

protected:
    // Makes the node a leaf, from its constructor on: it refuses children,
    // has none and no child generation (0), and its class keeps
    // m_leafWord0 and m_leafWord1 (both 0 here) in their place.
    void MakeLeaf() {
        m_leaf = 1;
        m_leafWord0 = 0;
        m_leafWord1 = 0;
    }

    // Set by a container once it holds sums over its children; cleared by
    // every change of them (NoteChildChange).
    bool ChildrenSummed() const { return m_childrenSummed; }
    void SetChildrenSummed() { m_childrenSummed = 1; }

    // True when the engine stopped the dispatch this node is part of.
    bool DispatchStopped() const;
    // GetCommandId's value, without the virtual call.
    int32_t CommandId() const;

    // What a derived class keeps for few of its nodes only (a box's scroll
    // bars); the node owns it.
    struct SideRecord {
        virtual ~SideRecord() = default;
    };
    // Null until one is set.
    SideRecord* GetSideRecord() const;
    // Replaces the record; returns the new one.
    SideRecord* SetSideRecord(std::unique_ptr<SideRecord> record);

private:
    enum AnimSlot { kInit, kEnd, kTgt };
    // What few nodes carry (a command id, a user value, animation positions
    // that differ from one another, a side record) lives in a table beside
    // the nodes, from the first need until the node goes.
    struct Extra;
    static ZelSideTable<Extra>& Extras();
    // The initial, end and target positions while they agree, when they
    // are not at the origin (the aligned rows' shifts): a table of their own,
    // smaller than the record.
    static ZelSideTable<ZelPoint>& AgreedAnimPositions();
    ZelPoint AgreedAnimPos() const;
    void SetAgreedAnimPos(const ZelPoint& p);
    ZelPoint AnimPos(AnimSlot slot) const;
    void SetAnimPos(AnimSlot slot, const ZelPoint& p);
    // The node's record, or null when it has none.
    Extra* FindExtra() const;
    Extra& GetExtra();
    // Links node between prev and next under parent (either may be null).
    static void Link(VekUCNode* node, VekUCNode* parent, VekUCNode* prev, VekUCNode* next);
    // Whether linking or unlinking the node may change a list of updates.
    bool CarriesUpdates() const { return m_takesUpdates || m_updatesBelow; }
    static void NoteUpdateLinkChange() { ++s_updateLinkGeneration; }
    bool IsFirstChild() const { return m_parent && m_parent->m_firstChild == this; }

protected:
    // Ordered so that nothing is padded: the mode and flags, with the
    // derived classes' bits, fill the tail of ZelObject.
    int8_t m_mode = 0;
    // A leaf (MakeLeaf) takes no children.
    uint8_t m_leaf : 1 = 0;
    uint8_t m_visible : 1 = 1;
    uint8_t m_enabled : 1 = 1;
    uint8_t m_focused : 1 = 0;
    // Set when the node is linked: it takes updates.
    uint8_t m_takesUpdates : 1 = 0;
    // A node below takes updates (or did): set on every node above one
    // that takes updates or has this mark when it is linked.
    uint8_t m_updatesBelow : 1 = 0;
    uint8_t m_childrenSummed : 1 = 0;
    // The node has a record in Extras, a position in AgreedAnimPositions.
    uint8_t m_hasExtra : 1 = 0;
    uint8_t m_hasAnimPos : 1 = 0;
    // Eight bits for a derived class's flags, which would pad its own
    // fields to the next word otherwise.
    uint8_t m_derivedBits = 0;
    ZelCompactPtr<VekUCNode> m_next;

private:
    // The previous sibling; a first child's is the last child of its
    // parent, so that the parent needs no link to its last child. Without a
    // parent, the first of a chain of siblings has none.
    ZelCompactPtr<VekUCNode> m_prev;

protected:
    ZelCompactPtr<VekUCNode> m_parent;
    ZelPoint m_pos;
    ZelPoint m_size;
    // A container's first child and the generation of its children. A leaf
    // has neither and lends the two words to its class.
    union {
        ZelCompactPtr<VekUCNode> m_firstChild = nullptr;
        int32_t m_leafWord0;
    };
    union {
        uint32_t m_childGeneration = 0;
        int32_t m_leafWord1;
    };

private:
    // The engine's and the frame's numbers (their GetSlot).
    uint16_t m_engineSlot;
    uint16_t m_frameSlot;
    static uint32_t s_updateLinkGeneration;
    static uint32_t s_childGeneration;
    // The nodes' pool, made with the first node.
    static ZelSmallPool& NodePool();
    static ZelSmallPool::Range s_range;
};
