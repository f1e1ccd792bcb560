#include "document/Element.h"

#include <algorithm>
#include <iterator>
#include <new>
#include <utility>

#include "core/UiMessageListener.h"
#include "core/host/EventCodes.h"
#include "document/PageContext.h"
#include "document/EntityDecoder.h"
#include "document/Markup.h"
#include "document/MarkupBuffer.h"
#include "document/MarkupParser.h"
#include "document/UrlTools.h"
#include "document/VariableExpander.h"
#include "vekstdui/VekUCNode.h"
#include "view/PageView.h"
#include "view/SharedText.h"
#include "zelcore/ZelAddressSanitizer.h"
#include "zelcore/ZelMem.h"
#include "zelcore/ZelNarrowText.h"
#include "zelcore/ZelSideTable.h"
#include "zelcore/ZelTextUtil.h"

namespace {

// The readings of a tag's text below serve narrow and wide tags alike (Unit
// char or char16_t); names are ASCII.

// Whether the n units of name follow the blank at p of t (length len).
template <class Unit>
bool NameAfterBlank(const Unit* t, int32_t len, int32_t p, const char16_t* name, int32_t n) {
    if (p + n + 1 > len) return false;
    int32_t k = 0;
    while (k < n && t[p + 1 + k] == name[k]) ++k;
    return k == n;
}

// Whether " " + name + "=" stands at p.
template <class Unit>
bool AssignmentAt(const Unit* t, int32_t len, int32_t p, const char16_t* name, int32_t n) {
    return p + n + 2 <= len && t[p + 1 + n] == '=' && NameAfterBlank(t, len, p, name, n);
}

// Position of the first " " + name + "=" in text, or -1; bare tells whether
// " " + name occurs at all.
template <class Unit>
int32_t FindSpacedName(std::basic_string_view<Unit> text, const char16_t* name, int32_t n, bool& bare) {
    const Unit* t = text.data();
    int32_t len = int32_t(text.size());
    bare = false;
    for (int32_t p = Markup::Scan(t, 0, len - n, Unit(' '), Unit(' ')); p >= 0;
         p = Markup::Scan(t, p + 1, len - n, Unit(' '), Unit(' '))) {
        if (!NameAfterBlank(t, len, p, name, n)) continue;
        bare = true;
        if (AssignmentAt(t, len, p, name, n)) return p;
    }
    return -1;
}

// Index of the first c in [from, len) of t, or -1.
template <class Unit>
int32_t FindUnit(const Unit* t, int32_t len, Unit c, int32_t from) {
    for (int32_t i = from; i < len; ++i)
        if (t[i] == c) return i;
    return -1;
}

void AssignUnits(ZelString& out, const char* text, int32_t n) { out = ZelString::FromNarrow(text, n); }
void AssignUnits(ZelString& out, const char16_t* text, int32_t n) { out.AssignN(n, text); }

// The raw value of the attribute whose "=" ends before at: quoted up to
// its closing quote (or a ">"), else up to a blank or ">".
template <class Unit>
void ReadValue(std::basic_string_view<Unit> tagText, int32_t at, ZelString& out) {
    const Unit* v = tagText.data() + at;
    int32_t len = int32_t(tagText.size()) - at;
    int32_t start = 0, end;
    if (len > 0 && (v[0] == '"' || v[0] == '\'')) {
        start = 1;
        end = FindUnit(v, len, v[0], 1);
        if (end < 0) end = FindUnit(v, len, Unit('>'), 1);
    } else {
        end = FindUnit(v, len, Unit(' '), 0);
        if (end < 0) end = FindUnit(v, len, Unit('>'), 0);
    }
    if (end < 0) end = len;
    AssignUnits(out, v + start, end - start);
}

// The attributes that every start tag is read for, in the order they are
// read; the href, a URL, is resolved before the next one is read.
struct CommonAttribute {
    const char16_t* name;
    int32_t length;
};
constexpr CommonAttribute kCommon[] = {{u"name", 4}, {u"value", 5}, {u"title", 5}, {u"href", 4}, {u"text", 4}};
constexpr int32_t kCommonCount = int32_t(std::size(kCommon));
constexpr int32_t kHrefAt = 3;

// Whether an href (its references decoded) can be read from the start tag
// again and resolved against base when asked: its variables need no
// expanding, and it resolves to a text that is neither empty nor begins
// with "#" (which a link takes for its own). Most hrefs tell by their first
// unit; the few others are resolved to tell.
bool ResolvedWhenAsked(const ZelString& href, const ZelString& base) {
    const char16_t* t = href.GetBuffer();
    const int32_t n = href.GetLength();
    if (!n || t[0] == u'#' || std::find(t, t + n, u'[') != t + n) return false;
    // Neither ".", "dir" nor "file" first: the resolution begins with the
    // base's first unit or the href's.
    if (t[0] != u'.' && t[0] != u'd' && t[0] != u'f' && *base.GetBuffer() != u'#') return true;
    ZelString resolved(href);
    UrlTools::Resolve(resolved, base);
    return !resolved.IsEmpty() && *resolved.GetBuffer() != u'#';
}

// A block in the process pool's range, which the elements' compact links
// count from.
void* AllocInRange(size_t n) {
    return ZEL_ADDRESS_SANITIZER ? ZelMem::Alloc(n) : ZelSmallPool::Process().AllocInRange(n);
}

}  // namespace

// The shared record of a start tag of a name alone ("td", "p", "b"; len
// bytes, at least one), for every element that has it; null when there is no
// room for another. Tags of the same few names make most of a page, so a
// short table holds them all. Each entry is a kept block too, its text freed
// with the library as the texts of a table of its own would be.
const Element::TagRecord* Element::SharedBareTag(const char* tag, int32_t len) {
    static constexpr int32_t kSize = 64;
    static struct Table {
        TagRecord* entries[kSize] = {};
        ~Table() {
            for (TagRecord* entry : entries) {
                if (!entry) break;
                entry->text->Release();
                ZelMem::Free(entry);
            }
        }
    } table;
    static int32_t used = 0;
    // Entries by length and first byte (what equal texts share), as index
    // + 1; twice the entries, so that a probe ends soon at a free slot.
    static constexpr uint32_t kSlots = 2 * kSize;
    static uint8_t slots[kSlots];
    uint32_t slot = (uint32_t(len) * 31 + uint8_t(tag[0])) % kSlots;
    for (; slots[slot]; slot = (slot + 1) % kSlots) {
        const TagRecord& entry = *table.entries[slots[slot] - 1];
        if (entry.length != len) continue;
        // Compared as texts: up to the first 0.
        const char* t = entry.text->GetData();
        int32_t k = 0;
        while (k < len && t[k] == tag[k] && tag[k]) ++k;
        if (k == len || t[k] == tag[k]) return &entry;
    }
    if (used == kSize) return nullptr;
    auto* entry = new (AllocInRange(sizeof(TagRecord))) TagRecord{SharedText::Copy(tag, len), 0, len};
    table.entries[used] = entry;
    slots[slot] = uint8_t(++used);
    return entry;
}

namespace {

// Asks as the element's own events go: up the tree, then to the handler.
class EventSender final : public UiMessageListener {
public:
    explicit EventSender(Element& element) : m_element(element) {}
    int32_t OnUiMessage(uint32_t code, void* arg) override { return m_element.SendEvent(code, arg); }

private:
    Element& m_element;
};

// The bits set in a set of fields, inline: the processors built for have no
// instruction for it, and the library's call costs more than these steps.
constexpr int32_t CountFields(uint8_t fields) {
    uint32_t x = fields;
    x = x - ((x >> 1) & 0x55u);
    x = (x & 0x33u) + ((x >> 2) & 0x33u);
    return int32_t((x + (x >> 4)) & 0x0Fu);
}
static_assert(CountFields(0) == 0 && CountFields(0x7F) == 7 && CountFields(0xA5) == 4);

// The scope numbers of the few elements whose view and page are not their
// parent's, made with the first and ended with the last.
ZelSideTable<uint32_t>* t_beside = nullptr;
// The hrefs read from the tags and resolved when asked, the same way.
ZelSideTable<ZelString>* t_hrefs = nullptr;

}  // namespace

const ZelString Element::kNone;

void* Element::AllocKept(size_t n) { return AllocInRange(n); }

void* Element::operator new(size_t size) {
    return ZEL_ADDRESS_SANITIZER ? ZelObject::operator new(size) : ZelSmallPool::Process().AllocInRange(size);
}

void Element::operator delete(void* p, size_t size) { ZelObject::operator delete(p, size); }

Element* Element::Create() { return new Element(); }

void Element::Free() { Stop(); }

void Element::Releasei() { delete this; }

Element::~Element() {
    FreeRare();
    if (m_hrefInTag) DropHrefInTag();
    // Most elements go cut from their tree, holding their number.
    if (m_scope == kScopeHeld) ElementScope::Drop(m_heldScope);
    else DropOwnScope();
    if (s_asked.element == this || s_parentAsked.element == this) ForgetAsked();
}

int32_t Element::Init(PageContext* page, Element* parent) {
    const uint32_t from = parent ? parent->ScopeNumber() : 0;
    // Most elements are new ones that take their parent's view and page.
    if (parent && m_scope == kScopeFromParent && !m_firstChild && !m_hrefInTag && ElementScope::Page(from) == page) {
        m_up = parent;
        s_parentAsked = {parent, from};
        s_asked = {this, from};
        return 0;
    }
    // A link read before resolves against the base it was read with.
    if (m_hrefInTag) EditRare(RareField::kHref);
    // The view is the parent's as it is now; without a parent it stays.
    PageView* view = parent ? ElementScope::View(from) : GetView();
    ZelString base = parent ? ElementScope::Base(from) : page ? page->baseUrl : kNone;
    SetParentLink(parent);
    SetScope(view, page, static_cast<ZelString&&>(base));
    return 0;
}

uint32_t Element::FindScopeNumber() const {
    if (m_scope != kScopeFromParent) return OwnScope();
    uint32_t number = 0;
    for (const Element* e = m_up; e; e = e->m_up) {
        if (e == s_parentAsked.element) {
            number = s_parentAsked.number;
            break;
        }
        if (e->m_scope != kScopeFromParent) {
            number = e->OwnScope();
            break;
        }
    }
    s_asked = {this, number};
    return number;
}

uint32_t Element::BesideScope() const { return t_beside->Get(this); }

uint32_t Element::TakeOwnScope() {
    ForgetAsked();
    uint32_t number = 0;
    if (m_scope == kScopeHeld) {
        number = m_heldScope;
        m_up = nullptr;
    } else if (m_scope == kScopeBeside) {
        number = BesideScope();
        ZelSideTable<uint32_t>::DropFrom(t_beside, this);
    }
    m_scope = kScopeFromParent;
    return number;
}

void Element::SetOwnScope(uint32_t number) {
    ForgetAsked();
    if (m_up) {
        ZelSideTable<uint32_t>::MakeIn(t_beside, this) = number;
        m_scope = kScopeBeside;
    } else if (number) {
        m_heldScope = number;
        m_scope = kScopeHeld;
    }
}

void Element::KeepChildrenScope(uint32_t number) {
    for (Element* child = m_firstChild; child; child = child->m_next) {
        if (child->m_scope != kScopeFromParent) continue;
        ElementScope::Hold(number);
        child->SetOwnScope(number);
    }
}

void Element::Relink(Element* parent) {
    // Cut from a parent that keeps a number, as each element of a page is
    // when the page goes: the number is shared, and stays what it was.
    Element* up = m_scope == kScopeFromParent ? m_up.Get() : nullptr;
    if (!parent && up && up->m_scope == kScopeHeld) {
        ElementScope::Hold(up->m_heldScope);
        m_heldScope = up->m_heldScope;
        m_scope = kScopeHeld;
        return;
    }
    ForgetAsked();
    const bool derived = m_scope == kScopeFromParent;
    const uint32_t number = derived ? ScopeNumber() : TakeOwnScope();
    if (derived) ElementScope::Hold(number);
    m_up = parent;
    if (parent && ElementScope::Same(number, parent->ScopeNumber())) ElementScope::Drop(number);
    else SetOwnScope(number);
}

void Element::SetView(PageView* view) {
    const uint32_t now = ScopeNumber();
    if (ElementScope::View(now) != view) SetScope(view, ElementScope::Page(now), ElementScope::Base(now));
}

void Element::SetScope(PageView* view, PageContext* page, ZelString base) {
    const uint32_t now = ScopeNumber();
    if (ElementScope::Names(now, view, page, base)) return;
    KeepChildrenScope(now);
    DropOwnScope();
    Element* parent = GetParent();
    if (!ElementScope::Names(parent ? parent->ScopeNumber() : 0, view, page, base))
        SetOwnScope(ElementScope::Make(view, page, static_cast<ZelString&&>(base)));
}

ZelString* Element::RareString(RareField field) const {
    return static_cast<ZelString*>(m_kept.Get()) + CountFields(uint8_t(m_rareFields & (Bit(field) - 1)));
}

UiMessageListener*& Element::RareHandler() const {
    ZelString* strings = static_cast<ZelString*>(m_kept.Get()) + CountFields(uint8_t(m_rareFields & kStringFields));
    return *reinterpret_cast<UiMessageListener**>(strings);
}

Element::TagRecord& Element::RareTag() const {
    auto* after = reinterpret_cast<char*>(static_cast<ZelString*>(m_kept.Get()) +
                                          CountFields(uint8_t(m_rareFields & kStringFields)));
    if (HasRare(RareField::kHandler)) after += sizeof(UiMessageListener*);
    return *reinterpret_cast<TagRecord*>(after);
}

void Element::DropTag() {
    if (!HasRare(RareField::kTag)) return;
    if (m_rareFields == Bit(RareField::kTag)) return FreeRare();
    RareTag().text->Release();
    // The record's room stays unused until the block is made again.
    m_rareFields = uint8_t(m_rareFields & ~Bit(RareField::kTag));
}

void Element::AddRare(uint8_t fields, RareField field, const ZelString* value) {
    const uint8_t had = m_rareFields;
    // A shared start tag becomes the block's own record.
    const auto* shared = had ? nullptr : static_cast<const TagRecord*>(m_kept.Get());
    if (shared) fields |= Bit(RareField::kTag);
    const uint8_t has = uint8_t(had | fields);
    if (has == had) return;
    const int32_t strings = CountFields(uint8_t(has & kStringFields));
    const bool handler = (has & Bit(RareField::kHandler)) != 0;
    const bool inPage = (has & Bit(RareField::kTag)) != 0;
    auto* block = static_cast<ZelString*>(AllocInRange(size_t(strings) * sizeof(ZelString) +
                                                    (handler ? sizeof(UiMessageListener*) : 0) +
                                                    (inPage ? sizeof(TagRecord) : 0)));
    for (int32_t i = 0; i < strings; ++i) new (block + i) ZelString();
    auto slot = [&](RareField f) { return block + CountFields(uint8_t(has & (Bit(f) - 1))); };
    // Copied while the old block still holds what they may refer to.
    if (value) *slot(field) = *value;
    UiMessageListener* listener = nullptr;
    TagRecord tag{};
    if (shared) {
        tag = *shared;
        tag.text->AddRef();
    }
    if (had) {
        auto* old = static_cast<ZelString*>(m_kept.Get());
        const int32_t oldStrings = CountFields(uint8_t(had & kStringFields));
        int32_t k = 0;
        for (uint8_t f = 0; Bit(RareField(f)) & kStringFields; ++f)
            if (had & Bit(RareField(f))) *slot(RareField(f)) = std::move(old[k++]);
        if (had & Bit(RareField::kHandler)) listener = RareHandler();
        if (had & Bit(RareField::kTag)) tag = RareTag();
        for (int32_t i = 0; i < oldStrings; ++i) old[i].~ZelString();
        ZelMem::Free(old);
    }
    if (handler) *reinterpret_cast<UiMessageListener**>(block + strings) = listener;
    m_kept = block;
    m_rareFields = has;
    if (inPage) RareTag() = tag;
}

void Element::FreeRare() {
    if (HasRare(RareField::kTag)) RareTag().text->Release();
    if (m_rareFields) {
        auto* strings = static_cast<ZelString*>(m_kept.Get());
        const int32_t n = CountFields(uint8_t(m_rareFields & kStringFields));
        for (int32_t i = 0; i < n; ++i) strings[i].~ZelString();
        ZelMem::Free(strings);
    }
    m_kept = nullptr;
    m_rareFields = 0;
}

ZelString& Element::EditRare(RareField field) {
    if (field == RareField::kHref && m_hrefInTag) {
        ZelString href(GetHref());
        DropHrefInTag();
        Keep(field, href);
    }
    if (!HasRare(field)) AddRare(Bit(field));
    return *RareString(field);
}

std::string_view Element::GetTagText() const {
    const TagRecord* tag = HasRare(RareField::kTag) ? &RareTag()
                           : m_rareFields                   ? nullptr
                                                            : static_cast<const TagRecord*>(m_kept.Get());
    return tag ? std::string_view(tag->text->GetData() + tag->from, size_t(tag->length)) : std::string_view();
}

void Element::SetTag(SharedText* text, int32_t from, int32_t len, uint8_t fields) {
    DropTag();
    // A shared tag is replaced.
    if (!m_rareFields) m_kept = nullptr;
    if (len) fields |= Bit(RareField::kTag);
    if (!m_rareFields && !fields) return;
    AddRare(fields);
    if (!len) return;
    text->AddRef();
    RareTag() = {text, from, len};
}

// Inline: the parse shares most of a page's tags.
inline bool Element::ShareBareTag(const char* tag, int32_t len) {
    const TagRecord* shared = m_rareFields ? nullptr : SharedBareTag(tag, len);
    if (shared) m_kept = const_cast<TagRecord*>(shared);
    return shared != nullptr;
}

void Element::SetTagIn(const Markup& markup, const char* tag, int32_t len, uint8_t fields) {
    const MarkupBuffer* buffer = markup.GetBuffer();
    if (len && buffer && buffer->SharesInPlace()) {
        SharedText& text = buffer->GetText();
        const int64_t from = tag - text.GetData();
        if (from >= 0 && from + len <= text.GetLength()) return SetTag(&text, int32_t(from), len, fields);
    }
    // Not in a text that is shared in place: the element keeps a copy.
    ZelRef<SharedText> copy;
    if (len) copy = ZelRef<SharedText>::Adopt(SharedText::Copy(tag, len));
    SetTag(copy.Get(), 0, len, fields);
}

void Element::SetBareTagText(const char* tag, int32_t len) {
    if (m_hrefInTag) EditRare(RareField::kHref);
    if (ShareBareTag(tag, len)) return;
    ZelRef<SharedText> copy = ZelRef<SharedText>::Adopt(SharedText::Copy(tag, len));
    SetTag(copy.Get(), 0, len, 0);
}

const ZelString& Element::GetHref() const {
    if (!m_hrefInTag) return Field(RareField::kHref);
    return m_hrefResolved ? t_hrefs->Get(this) : const_cast<Element*>(this)->ResolveHref();
}

ZelString& Element::ResolveHref() {
    ZelString href;
    GetOwnAttribute(u"href", href);
    UrlTools::Resolve(href, ElementScope::Base(ScopeNumber()));
    ZelString& kept = ZelSideTable<ZelString>::MakeIn(t_hrefs, this);
    kept = static_cast<ZelString&&>(href);
    m_hrefResolved = 1;
    return kept;
}

void Element::SetHref(const ZelString& href) {
    // Set here, it takes the place of the tag's; href may be the one kept
    // beside.
    if (m_hrefInTag) {
        const ZelString copy(href);
        DropHrefInTag();
        return Keep(RareField::kHref, copy);
    }
    Keep(RareField::kHref, href);
}

void Element::DropHrefInTag() {
    if (m_hrefResolved) ZelSideTable<ZelString>::DropFrom(t_hrefs, this);
    m_hrefInTag = m_hrefResolved = 0;
}

void Element::ReadHref(int32_t at) {
    if (at < 0) {
        if (HasRare(RareField::kHref)) RareString(RareField::kHref)->Clear();
        return;
    }
    ZelString href;
    ReadValue(GetTagText(), at, href);
    DecodeEntities(href);
    PageContext* page = GetPage();
    const ZelString& base = page ? page->baseUrl : kNone;
    if (!ResolvedWhenAsked(href, base)) {
        ZelString& kept = EditRare(RareField::kHref);
        kept = static_cast<ZelString&&>(href);
        ExpandVariables(kept);
        ResolveUrl(kept);
        return;
    }
    if (HasRare(RareField::kHref)) RareString(RareField::kHref)->Clear();
    // The elements of a page share its base; one read after it changed
    // keeps the base it was read with.
    const uint32_t now = ScopeNumber();
    if (!ElementScope::HasBase(now, base)) SetScope(ElementScope::View(now), ElementScope::Page(now), base);
    m_hrefInTag = 1;
}

void Element::Keep(RareField field, const ZelString& text) {
    if (HasRare(field)) *RareString(field) = text;
    else if (!text.IsEmpty()) AddRare(Bit(field), field, &text);
}

void Element::SetHandler(UiMessageListener* handler) {
    if (!HasRare(RareField::kHandler) && !handler) return;
    AddRare(Bit(RareField::kHandler));
    RareHandler() = handler;
}

int32_t Element::GetOwnAttribute(const char16_t* name, ZelString& out) { return ReadAttribute(GetTagText(), name, out); }

int32_t Element::GetOwnSize(const char16_t* name, int32_t fallback) {
    ZelString value;
    if (GetOwnAttribute(name, value) != 0) return fallback;
    return std::clamp(ZelTextUtil::Atoi(value.GetBuffer()), 0, kMaxMarkupSize);
}

bool Element::GetOwnColor(const char16_t* name, uint32_t& colour) {
    ZelString value;
    if (GetOwnAttribute(name, value) != 0 || value.IsEmpty()) return false;
    colour = ParseColor(value);
    return true;
}

int32_t Element::Query(int32_t, int32_t) { return -1; }

VekUCNode* Element::GetNode() { return nullptr; }

void Element::SetNode(VekUCNode*) {}

int32_t Element::ParseTag(const Markup& markup) {
    if (m_hrefInTag) DropHrefInTag();
    // The tag is read in place and copied only when the element keeps a
    // copy of its own (a bare tag is shared).
    Markup name;
    markup.TagName(true, name);
    // One pass over the tag finds where each common attribute is first
    // assigned; one that is absent costs nothing more.
    static constexpr RareField kFields[kCommonCount] = {RareField::kName, RareField::kValue, RareField::kTitle,
                                                        RareField::kHref, RareField::kText};
    int32_t at[kCommonCount] = {-1, -1, -1, -1, -1};
    uint8_t found = 0;
    const char* t = name.GetData();
    const int32_t len = name.GetLength();
    const int32_t firstSpace = Markup::Scan(t, 0, len, ' ', ' ');
    for (int32_t p = firstSpace; p >= 0; p = Markup::Scan(t, p + 1, len, ' ', ' ')) {
        for (int32_t i = 0; i < kCommonCount; ++i) {
            const CommonAttribute& a = kCommon[i];
            if (at[i] < 0 && t[p + 1] == a.name[0] && AssignmentAt(t, len, p, a.name, a.length)) {
                at[i] = p + a.length + 2;
                found |= Bit(kFields[i]);
            }
        }
    }
    if (firstSpace < 0 && len && ShareBareTag(t, len)) return 0;
    // The href is read apart: most are resolved when asked, and keep no field.
    found = uint8_t(found & ~Bit(RareField::kHref));
    SetTagIn(markup, t, len, found);
    // Most elements have none of them, and none to clear.
    if (!(m_rareFields & kStringFields) && at[kHrefAt] < 0) return 0;
    // Each value is the element's while its references are decoded and its
    // variables expanded, as it would be when set in place.
    for (int32_t i = 0; i < kCommonCount; ++i) {
        const RareField field = kFields[i];
        if (i == kHrefAt) {
            ReadHref(at[i]);
        } else if (at[i] >= 0) {
            ZelString& value = *RareString(field);
            ReadValue(GetTagText(), at[i], value);
            DecodeEntities(value);
            ExpandVariables(value);
        } else if (HasRare(field)) {
            RareString(field)->Clear();
        }
    }
    return 0;
}

void Element::Stop() {}

int32_t Element::SendEvent(uint32_t code, void* arg) {
    AddRef();
    int32_t result = 0;
    if (Element* parent = GetParent()) result = parent->HandleEvent(code, arg);
    if (UiMessageListener* handler = GetHandler()) result = handler->OnUiMessage(code, arg);
    Release();
    return result;
}

int32_t Element::HandleEvent(uint32_t code, void* arg) {
    AddRef();
    // The page view focusing or leaving this element: the title shows as the
    // tooltip while it has the focus, and the host learns its name (even an
    // empty one).
    if ((code == EVT_FOCUS_IN || code == EVT_FOCUS_OUT) && !arg) {
        bool in = code == EVT_FOCUS_IN;
        if (PageView* view = GetView()) view->ShowTip(in ? Element::GetTitle() : kNone);
        if (VekUCNode* node = GetNode()) node->SetFocused(in ? 1 : 0);
        // Listeners only read the name.
        arg = const_cast<ZelString*>(&Element::GetName());
    }
    int32_t result = SendEvent(code, arg);
    Release();
    return result;
}

template <class Visit>
int32_t Element::ForEachChild(Visit visit) {
    for (Element* child = m_firstChild; child;) {
        child->AddRef();
        int32_t r = visit(child);
        Element* next = child->m_next;
        child->Release();
        if (r != 0) return r;
        child = next;
    }
    return 0;
}

int32_t Element::Broadcast(uint32_t code, void* arg) {
    AddRef();
    if (code == EVT_STOP) Stop();
    int32_t r = ForEachChild([&](Element* child) { return child->Broadcast(code, arg); });
    Release();
    return r;
}

int32_t Element::Tick() {
    AddRef();
    ForEachChild([](Element* child) {
        child->Tick();
        return 0;
    });
    Release();
    return 0;
}

int32_t Element::ParseContent(const Markup& markup) {
    MarkupParser::Parse(*this, markup);
    return 0;
}

void Element::GetInnerContent(Markup& markup) {
    int32_t gt = markup.Find('>');
    if (gt >= 0) markup = markup.Mid(gt + 1);
    // Most contents end with their end tag: its "</" is looked for in the
    // last units first.
    constexpr int32_t kNearEnd = 16;
    const char* t = markup.GetData();
    const int32_t n = markup.GetLength();
    int32_t end = -1;
    for (int32_t i = n - 2; i >= 0 && i >= n - kNearEnd; --i) {
        if (t[i] == '<' && t[i + 1] == '/') {
            end = i;
            break;
        }
    }
    if (end < 0 && n > kNearEnd) end = markup.Left(n - kNearEnd + 1).ReverseFind("</");
    if (end >= 0) markup = markup.Left(end);
}

int32_t Element::FindElementEnd(const Markup& text, const ZelString& name) {
    const std::string narrow = ZelNarrowText::Narrow(name);
    return text.ElementEnd(narrow.data(), int32_t(narrow.size()));
}

int32_t Element::GetTagName(const Markup& text, ZelString& out, int32_t whole) {
    Markup name;
    if (!text.TagName(whole != 0, name)) {
        out.Clear();
        return -1;
    }
    out = name.ToString();
    return 0;
}

int32_t Element::GetAttribute(const ZelString& tagText, const char16_t* name, ZelString& out) {
    return ReadAttribute(std::u16string_view(tagText.GetBuffer(), size_t(tagText.GetLength())), name, out);
}

template <class Unit>
int32_t Element::ReadAttribute(std::basic_string_view<Unit> tagText, const char16_t* name, ZelString& out) {
    out.Clear();
    int32_t n = ZelTextUtil::Strlen(name);
    bool bare;
    int32_t p = FindSpacedName(tagText, name, n, bare);
    if (p < 0) return bare ? 0 : -1;
    ReadValue(tagText, p + n + 2, out);
    DecodeEntities(out);
    ExpandVariables(out);
    return 0;
}

void Element::ExpandVariables(ZelString& text) {
    EventSender ask(*this);
    VariableExpander::Expand(text, ask);
}

void Element::DecodeEntities(ZelString& text) { EntityDecoder::Decode(text); }

ZelString Element::UrlEncode(const ZelString& text) { return UrlTools::Encode(text); }

void Element::SetPrevious(Element* previous) {
    m_previous = previous;
    m_holdsLastChild = 0;
}

Element* Element::LastChildHint() const {
    return m_firstChild && m_firstChild->HoldsLastChild() ? m_firstChild->Previous() : nullptr;
}

void Element::SetLastChildHint(Element* hint) {
    if (!m_firstChild) return;
    m_firstChild->m_previous = hint;
    m_firstChild->m_holdsLastChild = 1;
}

void Element::InsertAfter(Element* element) {
    element->m_next = m_next;
    element->SetPrevious(this);
    if (m_next) m_next->SetPrevious(element);
    m_next = element;
}

void Element::AppendSibling(Element* chain) {
    Element* last = this;
    while (last->m_next) last = last->m_next;
    last->m_next = chain;
    chain->SetPrevious(last);
    Element* parent = GetParent();
    for (Element* e = chain; e; e = e->m_next) e->SetParentLink(parent);
}

int32_t Element::AddChild(Element* chain) {
    if (chain->GetPrevious()) return -1;
    if (m_firstChild) {
        Element* hint = LastChildHint();
        Element* from = hint && hint->GetParent() == this ? hint : m_firstChild.Get();
        from->AppendSibling(chain);
    } else {
        m_firstChild = chain;
        for (Element* e = chain; e; e = e->m_next) e->SetParentLink(this);
    }
    Element* last = chain;
    while (last->m_next) last = last->m_next;
    SetLastChildHint(last);
    return 0;
}

void Element::Unlink() {
    Element* previous = GetPrevious();
    Element* parent = GetParent();
    Element* hint = parent ? parent->LastChildHint() : nullptr;
    if (hint == this) hint = previous;
    if (parent && parent->m_firstChild == this) parent->m_firstChild = m_next;
    if (previous) previous->m_next = m_next;
    if (m_next) m_next->SetPrevious(previous);
    if (parent) parent->SetLastChildHint(hint);
    SetParentLink(nullptr);
    m_next = nullptr;
    SetPrevious(nullptr);
}

void Element::DestroyChain(Element* chain) {
    for (Element* e = chain; e;) {
        Element* next = e->m_next;
        // Cut off whole before its release: an element that someone still
        // holds leads nowhere once its tree is gone.
        e->SetParentLink(nullptr);
        e->m_next = nullptr;
        e->SetPrevious(nullptr);
        if (next) next->SetPrevious(nullptr);
        e->DestroyChildren();
        e->Release();
        e = next;
    }
}

void Element::DestroyChildren() {
    Element* first = m_firstChild;
    if (!first) return;
    // The later children go first, then the first one, which stays the
    // parent's only child meanwhile.
    Element* rest = std::exchange(first->m_next, nullptr);
    SetLastChildHint(first);
    DestroyChain(rest);
    m_firstChild = nullptr;
    DestroyChain(first);
}

void Element::DestroySiblings() {
    Element* rest = std::exchange(m_next, nullptr);
    Element* parent = GetParent();
    if (parent && parent->LastChildHint()) parent->SetLastChildHint(this);
    DestroyChain(rest);
    DestroyChildren();
    Unlink();
    Release();
}

int32_t Element::FindByName(const ZelString& name, PtrList& list, int32_t flag) {
    if (GetName() == name) list.Add(this);
    for (Element* child = m_firstChild; child; child = child->m_next) child->FindByName(name, list, flag);
    return list.GetCount();
}

Element* Element::FindFirstByName(const ZelString& name) {
    if (GetName() == name) return this;
    for (Element* child = m_firstChild; child; child = child->m_next)
        if (Element* found = child->FindFirstByName(name)) return found;
    return nullptr;
}

int32_t Element::CollectNamed(PtrList& list, int32_t flag) {
    if (!GetName().IsEmpty()) list.Add(this);
    for (Element* child = m_firstChild; child; child = child->m_next) child->CollectNamed(list, flag);
    return list.GetCount();
}

uint32_t Element::ParseColor(const ZelString& text) {
    if (text.GetLength() > 1 && text.GetBuffer()[0] == u'#') return ZelTextUtil::Xtou(text.GetBuffer() + 1);
    return ZelTextUtil::Atou(text.GetBuffer());
}

void Element::ResolveUrl(ZelString& url) {
    PageContext* page = GetPage();
    UrlTools::Resolve(url, page ? page->baseUrl : kNone);
}
