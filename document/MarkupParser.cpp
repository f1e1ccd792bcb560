#include "document/MarkupParser.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <typeinfo>

#include "core/host/EventCodes.h"
#include "document/PageContext.h"
#include "core/host/ServiceKeys.h"
#include "core/host/ZelEngine.h"
#include "document/Element.h"
#include "document/EntityDecoder.h"
#include "document/MarkupBuffer.h"
#include "document/TagRegistry.h"
#include "document/tags/TextElement.h"
#include "document/UrlTools.h"
#include "view/SharedText.h"
#include "zelcore/ZelStrings.h"
#include "zelcore/ZelTextUtil.h"

namespace {

// A dyna's answer is put in front of the rest of the content, which takes a
// copy of that rest. Within one page the copies may add up to this many
// units per unit of the page (plus a fixed allowance); beyond it an answer is
// parsed on its own, in the dyna's place, which differs only for an answer
// that leaves a tag or text open into what follows.
constexpr int64_t kInsertedUnitsPerPageUnit = 8;
constexpr int64_t kInsertedUnitsAllowance = int64_t(1) << 20;
// Dyna tags answered per page; later ones are dropped, so a host that
// answers a dyna with a dyna cannot keep the parse going.
constexpr int32_t kMaxDynas = 4096;

// One page's parse: the outermost Parse call starts it.
struct ParseRun {
    int32_t depth = 0;
    int32_t dynas = 0;
    int64_t insertedUnits = 0;
    int64_t insertedLimit = 0;
};
thread_local ParseRun t_run;

struct NestingGuard {
    NestingGuard() { ++t_run.depth; }
    ~NestingGuard() { --t_run.depth; }
};

// A run's text: without its trailing blanks, each CR LF a space (which
// forms no new CR LF, so one pass from the left replaces them all), and its
// references decoded. A view of the markup (inPlace) or of this thread's
// scratch, valid until the next run or decoding.
std::string_view RunText(const Markup& run, bool& inPlace) {
    const Markup trimmed = run.TrimRight();
    const char* t = trimmed.GetData();
    const int32_t n = trimmed.GetLength();
    // Most runs hold neither, which one scan tells.
    const int32_t first = Markup::Scan(t, 0, n, '\r', '&');
    inPlace = true;
    if (first < 0) return std::string_view(t, size_t(n));
    int32_t pairs = 0;
    for (int32_t i = Markup::Scan(t, first, n, '\r', '\r'); i >= 0; i = Markup::Scan(t, i + 1, n, '\r', '\r'))
        if (i + 1 < n && t[i + 1] == '\n') ++pairs;
    if (pairs == 0) {
        const std::string_view decoded = EntityDecoder::Decode(t, n);
        inPlace = decoded.data() == t;
        return decoded;
    }
    inPlace = false;
    // Kept from run to run, unless one made it large.
    thread_local std::string joined;
    if (joined.capacity() > (size_t(1) << 16)) std::string().swap(joined);
    joined.resize(size_t(n - pairs));
    char* d = joined.data();
    // The units between the pairs go over as they are.
    int32_t from = 0;
    for (int32_t i = Markup::Scan(t, first, n, '\r', '\r'); i >= 0; i = Markup::Scan(t, i + 1, n, '\r', '\r')) {
        if (i + 1 < n && t[i + 1] == '\n') {
            d = std::copy(t + from, t + i, d);
            *d++ = ' ';
            from = i + 2;
        }
    }
    std::copy(t + from, t + n, d);
    return EntityDecoder::Decode(joined.data(), int32_t(joined.size()));
}

// "<pre>" text "</pre>" into markup.
void PreMarkup(std::string_view text, std::string& markup) {
    static constexpr std::string_view kOpen = "<pre>", kClose = "</pre>";
    markup.resize(kOpen.size() + text.size() + kClose.size());
    char* d = std::copy(kOpen.begin(), kOpen.end(), markup.data());
    d = std::copy(text.begin(), text.end(), d);
    std::copy(kClose.begin(), kClose.end(), d);
}

// This thread's markup of the run being parsed by a class other than the
// built-in one, and whether a run is using it (a class that parses runs of
// its own makes its own copies meanwhile).
thread_local std::string t_preMarkup;
thread_local bool t_preMarkupInUse = false;

// Whether element is of the built-in text class. The answer for the last
// class asked is kept: comparing classes compares their names when they
// differ, and every run of a page is of the same class.
bool IsTextElement(const Element& element) {
    thread_local const std::type_info* lastType = nullptr;
    thread_local bool lastAnswer = false;
    const std::type_info& type = typeid(element);
    if (&type != lastType) {
        lastType = &type;
        lastAnswer = type == typeid(TextElement);
    }
    return lastAnswer;
}

}  // namespace

MarkupParser::MarkupParser(Element& owner) : m_owner(owner) {
    PageContext* page = owner.GetPage();
    // Without a registry nothing can be created; the content is still read
    // for the page title and variables.
    if (page && page->hostEngine)
        m_registry = static_cast<TagRegistry*>(page->hostEngine->QueryObject(&SVC_TAG_REGISTRY));
}

MarkupParser::~MarkupParser() = default;

void MarkupParser::Parse(Element& owner, const Markup& markup) {
    if (t_run.depth == 0) {
        t_run = ParseRun();
        t_run.insertedLimit = kInsertedUnitsPerPageUnit * markup.GetLength() + kInsertedUnitsAllowance;
    }
    if (t_run.depth >= kMaxNesting) return;
    NestingGuard guard;
    MarkupParser parser(owner);
    parser.Run(markup);
}

void MarkupParser::Run(Markup rest) {
    for (;;) {
        rest = rest.TrimLeft();
        if (rest.IsEmpty()) return;
        int32_t pos = rest.Find('<');
        if (pos < 0) pos = rest.GetLength();
        if (pos != 0) {
            AddTextRun(rest.Left(pos));
            rest = rest.Mid(pos);
            continue;
        }
        Markup name;
        int32_t close;
        // No ">" left: the rest is dropped.
        if (!rest.TagName(false, name, close)) return;
        // The element's end is looked up only when something reads the
        // element; the content of a tag without a class goes on in its place
        // (a prefix of the rest, so nothing needs to be put in front).
        int32_t end = 0;
        // The first unit tells which of the names read here the tag may
        // have: one comparison at most.
        const char first = name.At(0);
        const char* special = first == 't'   ? "title"
                              : first == 'm' ? "mark"
                              : first == 'p' ? "params"
                              : first == 'd' ? "dyna"
                                             : nullptr;
        if (special && name.Equals(special)) {
            end = rest.ElementEnd(name.GetData(), name.GetLength(), close);
            Markup element = rest.Left(end);
            if (first == 't') {
                SetTitle(element);
            } else if (first == 'm') {
                AddMark(element);
            } else if (first == 'p') {
                ReadParams(element);
            } else {
                rest = InsertDyna(element, rest.Mid(end));
                continue;
            }
        } else {
            bool object = first == 'o' && name.Equals("object");
            Element* child = object       ? CreateObject(rest)
                             : m_registry ? m_registry->CreateByName(name.GetData(), name.GetLength())
                                          : nullptr;
            if (child) {
                end = rest.ElementEnd(name.GetData(), name.GetLength(), close);
                Adopt(child);
                // Only an object may still have its content parsed in its place.
                int32_t inPlace = child->ParseTag(rest.Left(end));
                if (object && inPlace) end = 0;
            }
        }
        rest = end ? rest.Mid(end) : rest.Mid(close + 1);
    }
}

void MarkupParser::AddTextRun(const Markup& run) {
    bool inPlace = false;
    const std::string_view text = RunText(run, inPlace);
    if (text.empty() || !m_registry) return;
    Element* child = m_registry->CreateByName("pre", 3);
    if (!child) return;
    const int32_t n = int32_t(text.size());
    // The built-in class shows the text as it is: where it lies in the
    // markup when it needed no change, else from a copy of this run's
    // scratch. Another class registered for "pre" is given the markup. Either
    // copy is made before the element runs, which may parse runs of its own.
    if (IsTextElement(*child)) {
        auto* shown = static_cast<TextElement*>(child);
        if (inPlace) {
            Adopt(child);
            shown->ParseRun(run.GetBuffer()->GetText(), run.GetOffset() + int32_t(text.data() - run.GetData()), n);
        } else {
            ZelString own = ZelString::FromNarrow(text.data(), n);
            Adopt(child);
            shown->ParseRun(static_cast<ZelString&&>(own));
        }
        return;
    }
    std::string own;
    const bool outer = !t_preMarkupInUse;
    std::string& markup = outer ? t_preMarkup : own;
    // Kept from run to run, unless one made it large.
    if (markup.capacity() > (size_t(1) << 16)) std::string().swap(markup);
    PreMarkup(text, markup);
    t_preMarkupInUse = true;
    MarkupBuffer buffer = MarkupBuffer::Borrowing(markup.data(), int32_t(markup.size()));
    Adopt(child);
    child->ParseTag(buffer);
    if (outer) t_preMarkupInUse = false;
}

void MarkupParser::Adopt(Element* child) {
    child->Init(m_owner.GetPage(), &m_owner);
    m_owner.AddChild(child);
}

void MarkupParser::SetTitle(const Markup& element) {
    PageContext* page = m_owner.GetPage();
    if (!page) return;
    Markup inner = element;
    m_owner.GetInnerContent(inner);
    page->title = inner.ToString();
    m_owner.ExpandVariables(page->title);
    m_owner.DecodeEntities(page->title);
}

void MarkupParser::AddMark(const Markup& element) {
    Element* mark = Element::Create();
    Adopt(mark);
    mark->ParseTag(element);
}

void MarkupParser::ReadParams(const Markup& element) {
    PageContext* page = m_owner.GetPage();
    Markup list = element;
    m_owner.GetInnerContent(list);
    static const ZelString param(u"param");
    while (!list.IsEmpty()) {
        ZelString name;
        if (m_owner.GetTagName(list, name, 0) != 0 || name != param) return;
        int32_t end = m_owner.FindElementEnd(list, param);
        ZelString tag, value;
        m_owner.GetTagName(list, tag, 1);
        m_owner.GetAttribute(tag, u"name", name);
        m_owner.GetAttribute(tag, u"value", value);
        if (page) {
            if (value.GetFirstFolder() == u"dir")
                value = UrlTools::JoinDir(page->baseUrl, value.Mid(4, ZelString::kRest));
            // A later pair of the same name is kept too: look-ups find the first.
            NameValuePair& pair = page->variables.GetAt(page->variables.AddEmpty(1));
            pair.name = name;
            pair.value = value;
        }
        list = list.Mid(end);
    }
}

Markup MarkupParser::InsertDyna(const Markup& element, const Markup& after) {
    if (++t_run.dynas > kMaxDynas) return after;
    ZelString tag, key;
    m_owner.GetTagName(element, tag, 1);
    m_owner.GetAttribute(tag, u"key", key);
    Markup inner = element;
    m_owner.GetInnerContent(inner);
    ZelString content = inner.ToString();
    m_owner.ExpandVariables(content);
    ZelStrings list;
    list.Add(content);
    list.Add(key);
    m_owner.SendEvent(EVT_GET_VARIABLE, &list);
    ZelString answer = list.GetCount() > 0 ? *list.GetAt(0) : ZelString();

    int64_t units = int64_t(answer.GetLength()) + after.GetLength();
    if (t_run.insertedUnits + units > t_run.insertedLimit) {
        MarkupBuffer own(static_cast<ZelString&&>(answer));
        Parse(m_owner, own);
        return after;
    }
    t_run.insertedUnits += units;
    answer += after.ToString();
    // after may point into the buffer being replaced: it is copied first.
    m_inserted = std::make_unique<MarkupBuffer>(static_cast<ZelString&&>(answer));
    return Markup(*m_inserted);
}

Element* MarkupParser::CreateObject(const Markup& rest) {
    ZelString tag, high, low;
    m_owner.GetTagName(rest, tag, 1);
    if (m_owner.GetAttribute(tag, u"highid", high) != 0 || m_owner.GetAttribute(tag, u"lowid", low) != 0) return nullptr;
    if (!m_registry) return nullptr;
    ObjectId id(int32_t(ZelTextUtil::Atou(low.GetBuffer())), int32_t(ZelTextUtil::Atou(high.GetBuffer())));
    return m_registry->CreateById(id);
}
