#pragma once
#include <cstdint>
#include <string_view>

#include "document/ElementInterface.h"
#include "document/ElementScope.h"
#include "zelcore/ZelCompactPtr.h"

class SharedText;

// Kind codes of the elements (GetKind). 10 and 25 are not used.
enum ElementKind : int32_t {
    KIND_PLAIN = 0,  // mark, the control's short-lived elements, event, redirect, downurl, tavi, textarea
    KIND_BLOCK = 1,
    KIND_HTML = 2,
    KIND_HEAD = 3,
    KIND_BODY = 4,
    KIND_LINK = 5,
    KIND_LINK_LOCAL = 6,  // an a whose href begins with "#"
    KIND_PRE = 7,         // also every text run
    KIND_H1 = 8,
    KIND_H2 = 9,
    KIND_P = 11,
    KIND_BR = 12,
    KIND_IMG = 13,
    KIND_HR = 14,
    KIND_FORM = 15,
    KIND_INPUT_TEXT = 16,
    KIND_INPUT_PASSWORD = 17,
    KIND_INPUT_CHECKBOX = 18,
    KIND_INPUT_RADIO = 19,
    KIND_INPUT_HIDDEN = 20,
    KIND_INPUT_SUBMIT = 21,
    KIND_INPUT_RESET = 22,
    KIND_INPUT_BUTTON = 23,
    KIND_INPUT_FILE = 24,
    KIND_TABLE = 26,
    KIND_TR = 27,
    KIND_TD = 28,
    KIND_SELECT = 29,
    KIND_META = 30,
    KIND_WML = 31,
    KIND_ANCHOR = 32,
    KIND_GO = 33,
    KIND_POSTFIELD = 34,
    KIND_DO = 35,
    KIND_CARD = 36,
    KIND_ONEVENT = 37,
};

// The element base: a piece of the page (the root, a tag, a run of text). An
// element owns its children (through the reference their factory returned);
// the links are compact (elements come from the process pool's range), the
// handler a plain pointer. The view and the page are the parent's, unless
// the element keeps a number of its own for them (ElementScope).
class Element : public ElementInterface {
public:
    // A plain element (kind 0) with a count of 1.
    static Element* Create();

    static void* operator new(size_t size);
    static void operator delete(void* p, size_t size);
    static const ZelSmallPool::Range& CompactRange() { return ZelSmallPool::ProcessRange(); }

    void Free() override;
    void Releasei() override;
    ~Element() override;

    int32_t Init(PageContext* page, Element* parent) override;
    const ZelString& GetName() const override { return Field(RareField::kName); }
    void SetName(const ZelString& name) override { Keep(RareField::kName, name); }
    const ZelString& GetValue() const override { return Field(RareField::kValue); }
    void SetValue(const ZelString& value) override { Keep(RareField::kValue, value); }
    const ZelString& GetText() const override { return Field(RareField::kText); }
    void SetText(const ZelString& text) override { Keep(RareField::kText, text); }
    const ZelString& GetTitle() const override { return Field(RareField::kTitle); }
    void SetTitle(const ZelString& title) override { Keep(RareField::kTitle, title); }
    // An href read from the start tag is resolved when first asked, against
    // the base as it was when the tag was read, and then kept beside.
    const ZelString& GetHref() const override;
    void SetHref(const ZelString& href) override;
    int32_t GetOwnAttribute(const char16_t* name, ZelString& out) override;
    int32_t Query(int32_t a, int32_t b) override;
    int32_t GetKind() const override { return m_kind; }
    void SetKind(int32_t kind) override { m_kind = kind; }
    PageContext* GetPage() const final { return ElementScope::Page(ScopeNumber()); }
    VekUCNode* GetNode() override;
    void SetNode(VekUCNode* node) override;
    PageView* GetView() final { return ElementScope::View(ScopeNumber()); }
    // Reads the common attributes (name, value, title, href resolved, text)
    // from the start tag; the content is left to the classes that have one.
    int32_t ParseTag(const Markup& markup) override;
    void Stop() override;
    int32_t SendEvent(uint32_t code, void* arg) override;
    int32_t HandleEvent(uint32_t code, void* arg) override;
    int32_t Broadcast(uint32_t code, void* arg) override;
    void SetHandler(UiMessageListener* handler) override;
    int32_t Tick() override;
    int32_t ParseContent(const Markup& markup) override;
    void GetInnerContent(Markup& markup) override;
    int32_t FindElementEnd(const Markup& text, const ZelString& name) override;
    int32_t GetTagName(const Markup& text, ZelString& out, int32_t whole) override;
    int32_t GetAttribute(const ZelString& tagText, const char16_t* name, ZelString& out) override;
    void ExpandVariables(ZelString& text) override;
    void DecodeEntities(ZelString& text) override;
    ZelString UrlEncode(const ZelString& text) override;
    void InsertAfter(Element* element) override;
    void AppendSibling(Element* chain) override;
    int32_t AddChild(Element* chain) override;
    void Unlink() override;
    void DestroyChildren() override;
    void DestroySiblings() override;
    int32_t FindByName(const ZelString& name, PtrList& list, int32_t flag) override;
    int32_t CollectNamed(PtrList& list, int32_t flag) override;
    virtual uint32_t ParseColor(const ZelString& text);  // 45
    virtual void ResolveUrl(ZelString& url);             // 46

    // Sizes that a page gives in pixels (margins, line gaps) are kept to
    // [0, kMaxMarkupSize], so that page numbers cannot overflow the layout's
    // sums or push content outside the view.
    static constexpr int32_t kMaxMarkupSize = 4096;
    // The own attribute read as such a size; fallback when it is absent.
    int32_t GetOwnSize(const char16_t* name, int32_t fallback);
    // The own attribute as a colour (ParseColor) into colour; false when it
    // is absent or has no value (a bare name also matches the start of a
    // longer one: "color" in "colorindex").
    bool GetOwnColor(const char16_t* name, uint32_t& colour);
    // The first element named name in this subtree, in FindByName's order
    // (this element, then its children depth first); null when none is.
    Element* FindFirstByName(const ZelString& name);

    Element* GetNext() const { return m_next; }
    Element* GetPrevious() const { return HoldsLastChild() ? nullptr : Previous(); }
    Element* GetParent() const { return m_scope == kScopeHeld ? nullptr : m_up.Get(); }
    Element* GetFirstChild() const { return m_firstChild; }
    // Whether GetHref gives a text, without resolving it.
    bool HasHref() const { return m_hrefInTag || !Field(RareField::kHref).IsEmpty(); }
    // The start tag between "<" and ">", one trailing "/" removed, narrow
    // (ZelNarrowText). Valid until the element's tag is set again or the
    // element goes.
    std::string_view GetTagText() const;

protected:
    // What few elements have: the common attributes, the start tag and a
    // handler. An element keeps only the fields it has, side by side in one
    // block (most elements of a page have none and keep no block at all).
    // kTag is the start tag where it lies in a shared text, which the
    // element holds a count on: the page's, or a copy of the tag's own when
    // the tag is not in a page.
    enum class RareField : uint8_t { kName, kValue, kText, kTitle, kHref, kHandler, kTag };

    Element() = default;

    // Gives the element its own view; the children it has keep the one they
    // were made with.
    void SetView(PageView* view);

    // The field's string, for the classes that change it in place; the
    // element is given the field (empty) when it has none, an href read from
    // the tag its resolution. The reference stays valid until another field
    // is added.
    ZelString& EditRare(RareField field);
    // Whether the href is the start tag's, resolved when asked (then it is
    // neither empty nor begins with "#").
    bool HrefInTag() const { return m_hrefInTag; }
    // What the getters give for a string that is not set.
    static const ZelString kNone;
    // A block of an element's own, in the process pool's range, which a
    // compact link counts from (ZelCompactPtr<T, Element>); freed with
    // ZelMem::Free.
    static void* AllocKept(size_t n);
    UiMessageListener* GetHandler() const { return HasRare(RareField::kHandler) ? RareHandler() : nullptr; }
    // Sets the start tag to a name alone (len bytes, at least one), shared
    // with the other elements of that tag while there is room for it.
    void SetBareTagText(const char* tag, int32_t len);

    // First, where they fill the tail of ZelObject: kinds are small codes.
    int16_t m_kind = KIND_PLAIN;

private:
    // The fields the element has (a bit per RareField).
    uint8_t m_rareFields = 0;
    uint8_t m_holdsLastChild : 1 = 0;
    // Where the scope comes from (ScopeKind).
    uint8_t m_scope : 2 = 0;
    // The href is the start tag's (HrefInTag); its resolution is kept
    // beside once asked.
    uint8_t m_hrefInTag : 1 = 0;
    uint8_t m_hrefResolved : 1 = 0;

protected:
    // A bit of a derived class's own (a table part with a background).
    uint8_t m_derivedBit : 1 = 0;
    ZelCompactPtr<Element> m_next;

private:
    // The previous sibling; a first child's, when m_holdsLastChild is set,
    // holds the parent's last child instead (see LastChildHint).
    ZelCompactPtr<Element> m_previous;
    Element* Previous() const { return m_previous; }
    bool HoldsLastChild() const { return m_holdsLastChild; }

    // The parent; for an element without one, the number of its scope
    // (kScopeHeld).
    union {
        ZelCompactPtr<Element> m_up{};
        uint32_t m_heldScope;
    };

protected:
    ZelCompactPtr<Element> m_firstChild;

private:
    // Where the element's scope (ElementScope: its view, its page and the
    // base its href was read with) comes from: its parent (none without a
    // parent); a number of its own in the place of the parent link, when it
    // has no parent; a number of its own kept beside it, when its scope is
    // not its parent's.
    enum ScopeKind : uint8_t { kScopeFromParent, kScopeHeld, kScopeBeside };
    // The number of the element's scope (0: none).
    uint32_t ScopeNumber() const {
        if (this == s_asked.element) return s_asked.number;
        if (this == s_parentAsked.element) return s_parentAsked.number;
        return FindScopeNumber();
    }
    uint32_t FindScopeNumber() const;
    // The element's own number (not kScopeFromParent).
    uint32_t OwnScope() const { return m_scope == kScopeHeld ? m_heldScope : BesideScope(); }
    uint32_t BesideScope() const;
    // Numbers found through the parents, remembered until an element's links
    // or numbers change: the last one asked, and the parent that the last
    // new element took its number from (the parse asks of one parent for
    // each of its children, which then ask for their own).
    struct Asked {
        const Element* element;
        uint32_t number;
    };
    static inline Asked s_asked{};
    static inline Asked s_parentAsked{};
    static void ForgetAsked() { s_asked.element = s_parentAsked.element = nullptr; }
    // The element's own number, given up without a release: the element
    // takes its parent's scope from then on.
    uint32_t TakeOwnScope();
    // Gives the element number (held once for it) as its own, for an
    // element that takes its parent's scope.
    void SetOwnScope(uint32_t number);
    // Gives up the element's own number, if it has one.
    void DropOwnScope() {
        if (m_scope != kScopeFromParent) ElementScope::Drop(TakeOwnScope());
    }
    // The children that take this element's scope keep number, which it has
    // been until now.
    void KeepChildrenScope(uint32_t number);
    // Gives the element that scope; the children that take the element's
    // keep the one they had.
    void SetScope(PageView* view, PageContext* page, ZelString base);
    // Links the element to parent (null: none), keeping its scope.
    void SetParentLink(Element* parent) {
        if (m_scope != kScopeFromParent || m_up != parent) Relink(parent);
    }
    void Relink(Element* parent);

    static constexpr uint8_t Bit(RareField field) { return uint8_t(1u << uint8_t(field)); }
    // The strings come before the handler in the block, and the handler
    // before the tag record.
    static constexpr uint8_t kStringFields = (1u << uint8_t(RareField::kHandler)) - 1;
    bool HasRare(RareField field) const { return (m_rareFields & Bit(field)) != 0; }
    // The slots of fields the element has.
    ZelString* RareString(RareField field) const;
    UiMessageListener*& RareHandler() const;
    struct TagRecord {
        SharedText* text;
        int32_t from;
        int32_t length;
    };
    TagRecord& RareTag() const;
    static const TagRecord* SharedBareTag(const char* tag, int32_t len);
    // Gives up the tag record, if the element has one.
    void DropTag();
    // Gives the element fields (empty) in one step, moving what it has to a
    // new block. When value is given it becomes the string of field, one of
    // fields; it may be one of the element's own strings.
    void AddRare(uint8_t fields, RareField field = RareField::kHandler, const ZelString* value = nullptr);
    void FreeRare();
    // Sets a string; an empty one needs no field.
    void Keep(RareField field, const ZelString& text);
    const ZelString& Field(RareField field) const { return HasRare(field) ? *RareString(field) : kNone; }
    // Shares the bare start tag (len bytes, at least one) when the element
    // has no fields and the table has room for it; false when it does not.
    bool ShareBareTag(const char* tag, int32_t len);
    // The tag, len bytes of text from from on (none when len is 0), and room
    // for fields along with it in one block.
    void SetTag(SharedText* text, int32_t from, int32_t len, uint8_t fields);
    // The tag (len bytes at tag, in markup's text) kept where it lies when
    // the text is shared in place, else a copy of it; with room for fields.
    void SetTagIn(const Markup& markup, const char* tag, int32_t len, uint8_t fields);
    // The href read at unit at of the start tag (a value being decoded there
    // when the tag is read), as ParseTag keeps it.
    void ReadHref(int32_t at);
    // Gives up the href read from the tag, if the element has one.
    void DropHrefInTag();
    // The href read from the tag, resolved and kept beside.
    ZelString& ResolveHref();
    // GetAttribute's reading, of a narrow or a wide tag text.
    template <class Unit>
    int32_t ReadAttribute(std::basic_string_view<Unit> tagText, const char16_t* name, ZelString& out);

    // The block of the fields while there are any; else a shared bare tag's
    // record or null.
    ZelCompactPtr<void, Element> m_kept;

    // A child at or near the end of the children, where appending starts
    // looking for the last one (so that appending n children costs n steps,
    // not n * n); Unlink moves it to the previous sibling. The first child
    // keeps it in its previous link, which it has no other use for.
    Element* LastChildHint() const;
    void SetLastChildHint(Element* hint);
    // Links previous before this element (a first child's previous is none).
    void SetPrevious(Element* previous);

    // Releases each element of a chain that no parent lists any more, its
    // children before it.
    static void DestroyChain(Element* chain);

    // Calls visit on each child in order, holding a reference on it across
    // the call; a nonzero answer ends the walk. A child that a callee unlinks
    // has no next sibling any more, so the walk ends there too.
    template <class Visit>
    int32_t ForEachChild(Visit visit);
};
