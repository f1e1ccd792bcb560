/*
 * Runs the life of a page for a host: Go fills the current request and hands it to the network
 * manager, stream events report back through OnStreamEvent, and OnComplete has LoadDocument build
 * the element tree from the body. Failures meet in OnFailure and ShowErrorPage, which may itself
 * start a navigation to a page the host names. Redirects, the timed retry and a navigation asked
 * for during parsing wait in m_carry until OnComplete or Update can act on them. The host sees
 * messages on the way and may release the control from them, hence the Hold objects. Init or
 * CreateControl supplies the engine, manager and canvas first.
 */
#include "browser/BrowserControl.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "browser/CookieStore.h"
#include "browser/ErrorPages.h"
#include "browser/HeaderLines.h"
#include "browser/RequestHeaders.h"
#include "browser/ResponseBody.h"
#include "browser/SkinPackage.h"
#include "core/host/EventCodes.h"
#include "core/host/ServiceKeys.h"
#include "core/host/ZelEngine.h"
#include "document/Element.h"
#include "document/PageBuilder.h"
#include "document/TagRegistryInterface.h"
#include "document/UrlTools.h"
#include "document/VariableExpander.h"
#include "core/host/NetCodes.h"
#include "net/NetManager.h"
#include "net/ResourceStream.h"
#include "core/host/TransportEvent.h"
#include "vekstdui/VekKIVEngine.h"
#include "view/PageView.h"
#include "zelcore/ZelCanvas.h"
#include "zelcore/ZelFont.h"
#include "zelcore/ZelPalette.h"

namespace {

constexpr int32_t kPriority = 128;
const ZelString kNone;

bool IsLocal(const ZelString& url) { return url.GetFirstFolder() == u"file"; }

}  // namespace

// Keeps the control alive for a call that may reach the host, and counts
// the calls into the page.
class BrowserControl::Hold {
public:
    explicit Hold(BrowserControl* control, bool pageCall = false) : m_control(control), m_pageCall(pageCall) {
        control->AddRef();
        if (pageCall) ++control->m_pageCalls;
    }
    ~Hold() {
        // The count goes down before Release, since Release may drop the last reference and delete
        // the control, after which no member may be touched.
        if (m_pageCall) --m_control->m_pageCalls;
        m_control->Release();
    }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

private:
    BrowserControl* m_control;
    bool m_pageCall;
};

BrowserControl* BrowserControl::Create(CookieStore* cookies, TagRegistryInterface* registry) {
    return new BrowserControl(cookies, registry);
}

BrowserControl::BrowserControl(CookieStore* cookies, TagRegistryInterface* registry)
    : m_cookies(cookies), m_registry(registry) {
    m_page.owner = this;
}

BrowserControl::~BrowserControl() = default;

void BrowserControl::Releasei() { delete this; }

void BrowserControl::Free() {
    m_carry.deferred.reset();
    // The member is null before Abort runs, so anything Abort calls back into finds no current
    // stream, and OnStreamEvent ignores a completion then.
    if (ResourceStream* stream = std::exchange(m_stream, nullptr)) stream->Abort();
    if (m_page.manager) m_page.manager->Cancel(this);
    // Detach empties m_document first, so code that runs while the tree is torn down sees a
    // control with no document.
    if (Element* document = m_document.Detach()) document->DestroySiblings();
    m_page.manager.Reset();
    m_page.uiEngine.Reset();
    m_skin.Reset();
}

int32_t BrowserControl::CreateControl(ZelEngine* host, NetManager* manager, intptr_t hostValue, ZelCanvas* canvas,
                                      const ZelPoint& pos, const ZelPoint& size, ZelFont* font0, ZelFont* font1,
                                      ZelFont* font2, int32_t style) {
    // Init has to come first: it creates the UI engine that AddPackage is called on below.
    Init(host, manager, hostValue, canvas, pos, size);
    // m_style starts as 7, so it is emptied before the host's bits go in: (7 | 0) & 0 gives 0,
    // then (0 | style) & ~0 gives exactly style.
    ModifyStyle(0, ~0);
    ModifyStyle(style, 0);
    m_skin = ZelRef<SkinPackage>::Adopt(SkinPackage::Create());
    m_skin->AddTextFonts(font0, font1, font2);
    m_page.uiEngine->AddPackage(m_skin.Get());
    return 0;
}

int32_t BrowserControl::Init(ZelEngine* host, NetManager* manager, intptr_t hostValue, ZelCanvas* canvas,
                             const ZelPoint& pos, const ZelPoint& size) {
    m_page.hostEngine = host;
    m_hostValue = hostValue;
    SetCanvas(canvas);
    SetPos(pos);
    SetSize(size);
    // A second Init keeps the manager and the UI engine of the first; canvas, position and size
    // are replaced each time.
    if (!m_page.manager) {
        if (manager) {
            m_page.manager.Set(manager);
            // This flag decides whether Update ticks the manager. A manager passed in is not
            // ticked here; one fetched from the host is.
            m_ownsManager = 0;
        } else {
            m_ownsManager = 1;
            // Adopt takes over the reference that the query returns, where Set above is used for a
            // pointer that belongs to the caller. With no host the manager stays null, and Go then
            // ends in OnFailure.
            m_page.manager = ZelRef<NetManager>::Adopt(
                host ? static_cast<NetManager*>(host->QueryObject(&SVC_NET_MANAGER)) : nullptr);
        }
    }
    Relayout();
    if (!m_page.uiEngine) {
        VekKIVEngine* engine = VekKIVEngine::Create();
        engine->ResetEngine(host, 2000, 3);
        engine->SetCanvas(canvas);
        m_page.uiEngine = ZelRef<VekKIVEngine>::Adopt(engine);
    }
    m_loadState = kIdle;
    m_visible = m_active = m_enabled = 1;
    return 0;
}

int32_t BrowserControl::Update(int32_t) {
    // This outer hold covers the whole tick: each inner one ends before the next member is read,
    // and the host may have released the control in between.
    Hold hold(this);
    if (m_ownsManager && m_page.manager) m_page.manager->Tick();
    if (m_document) {
        // Counted as a page call, so a navigation started by a ticking element gets the page's
        // rights on local files and not the host's.
        Hold page(this, true);
        m_page.ticking.Tick();
    }
    if (m_page.uiEngine) {
        Hold page(this, true);
        m_page.uiEngine->Update();
    }
    // OnComplete sets the countdown to 5, and the fifth Update refreshes (4, 3, 2, 1, 0). If the
    // Tick above finished the load, this same Update is the first of the five. It stands outside
    // the page holds, so the refresh does not count as the page's own request.
    if (m_carry.retryCountdown != 0 && --m_carry.retryCountdown == 0) Refresh();
    return 0;
}

void BrowserControl::Paint() {
    if (!IsVisible()) return;
    // The render may change the canvas's font; the host gets its own back.
    ZelFont* font = m_canvas ? m_canvas->GetFont() : nullptr;
    uint32_t state = 0;
    if (font) {
        // The extra reference keeps the font alive should the render put another one on the
        // canvas.
        font->AddRef();
        state = font->GetState();
    }
    if (m_page.uiEngine) m_page.uiEngine->Render();
    if (font) {
        m_canvas->SetFont(font);
        font->SetState(state);
        font->Release();
    }
}

intptr_t BrowserControl::HandleMsg(uint32_t code, intptr_t arg) {
    Hold hold(this);
    switch (code) {
        case EVT_IMAGE_CACHE_ON:
            if (arg & 1) m_page.imageRequestFlags = kPreferCache;
            return 0;
        case EVT_IMAGE_CACHE_OFF:
            if (arg & 1) m_page.imageRequestFlags = 0;
            return 0;
        case EVT_QUERY_FOCUS_ELEMENT: {
            PageView* view = m_document ? m_document->GetView() : nullptr;
            ElementInterface* focused = view ? view->GetFocusedElement() : nullptr;
            // The cast to Element* comes before the integer conversion because the two pointer
            // types may differ in address; the receiver has to turn the value back into an
            // Element*.
            return reinterpret_cast<intptr_t>(static_cast<Element*>(focused));
        }
        default:
            break;
    }
    // Input is withheld while a load runs, so the page that is about to be replaced does not react
    // to it. The result is 0 whether or not the page used the message.
    if (IsEnabled() && IsActive() && m_loadState != kLoading && m_document && m_page.uiEngine) {
        Hold page(this, true);
        m_page.uiEngine->HandleMsg(code, arg, 0);
    }
    return 0;
}

void BrowserControl::SetPos(const ZelPoint& pos) {
    ZelControl::SetPos(pos);
    if (VekUCNode* node = m_document ? m_document->GetNode() : nullptr) node->SetPos(m_pos);
}

void BrowserControl::SetSize(const ZelPoint& size) {
    ZelControl::SetSize(size);
    if (VekUCNode* node = m_document ? m_document->GetNode() : nullptr) node->SetSize(m_size);
    Relayout();
}

void BrowserControl::Relayout() {
    PageView* view = m_document ? m_document->GetView() : nullptr;
    // Without a document there is nothing to lay out, as in a first Init. Both size and style
    // changes come through here, because bit 0 of the style switches the vertical scroll bar.
    if (!view) return;
    view->ShowVScrollBar(m_style & 1);
    view->SetSize(m_size);
}

void BrowserControl::GetPlacement(ZelPoint& pos, ZelPoint& size) {
    pos = m_pos;
    size = m_size;
}

int32_t BrowserControl::GetHistoryUrls(ZelStrings& out) {
    const HistoryList& history = m_page.history;
    // URLs are appended oldest first and out is not cleared, so the count returned is that of the
    // history, not of out.
    for (int32_t i = 0; i < history.GetCount(); ++i) out.Add(history.GetAt(i).url);
    return history.GetCount();
}

void BrowserControl::ModifyStyle(int32_t add, int32_t remove) {
    // Removal wins over adding: with style 7, add 8 and remove 1 give 15 and then 14, and a bit
    // named in both ends up off.
    m_style = (m_style | add) & ~remove;
    Relayout();
}

void BrowserControl::SetPageColor(int32_t index, uint32_t colour) {
    if (index == 0) m_page.defaultBackgroundColor = colour;
    else if (index == 1) m_page.defaultTextColor = colour;
    else if (index == 2) m_page.defaultLinkColor = colour;
}

ZelPoint BrowserControl::GetViewSize() {
    ZelPoint size = GetSize();
    // The control's own size is the answer as long as no page has a view.
    if (PageView* view = m_document ? m_document->GetView() : nullptr) view->GetClientSize(&size);
    return size;
}

ZelPoint BrowserControl::GetContentSize() {
    ZelPoint size = GetSize();
    if (PageView* view = m_document ? m_document->GetView() : nullptr) view->GetContentSize(&size);
    return size;
}

ZelPoint BrowserControl::GetScrollPos() {
    ZelPoint pos(0, 0);
    if (PageView* view = m_document ? m_document->GetView() : nullptr) view->GetScrollPos(&pos);
    return pos;
}

int32_t BrowserControl::SetSkinImage(int32_t part, int32_t index) {
    if (index < 0) return -1;
    if (m_skin) m_skin->SetSkinImage(part, index);
    return 0;
}

int32_t BrowserControl::SetImageManager(ZelFManager* images) {
    if (images && m_skin) m_skin->SetImageManager(images);
    return 0;
}

int32_t BrowserControl::SetFocusColor(int32_t type, uint32_t colour) {
    // Types 0 to 2 are page colours; a negative type also comes this way and is ignored by
    // SetPageColor. Types 3 and 4 both add a focus step to the skin and need a canvas.
    if (type < 3) SetPageColor(type, colour);
    else if ((type == 3 || type == 4) && m_skin && m_canvas) m_skin->AddFocusStep(*m_canvas, colour);
    return 0;
}

int32_t BrowserControl::SetFocusColorRgb(int32_t type, uint32_t rgb) {
    ZelPalette* palette = m_canvas ? m_canvas->GetPal() : nullptr;
    if (!palette) return 0;
    // The colour goes on as a palette index, so without a canvas or a palette nothing is set,
    // though the result is still 0.
    return SetFocusColor(type, uint32_t(palette->GetIndex(rgb)));
}

int32_t BrowserControl::GetProgress() {
    int32_t length = m_stream ? m_stream->GetLength() : 0;
    if (m_loadState == kLoading && m_progress >= 50 && length > 0 && m_carry.postLoad == LoadCarryOver::PostLoad::None)
        m_progress = int32_t(std::min<int64_t>(50 * int64_t(m_stream->GetReceived()) / length + 50, 100));
    return m_progress;
}

int32_t BrowserControl::SetNamedValue(const ZelString& name, const ZelString& value) {
    if (!m_document) return -1;
    Element* found = m_document->FindFirstByName(name);
    if (!found) return -1;
    found->SetValue(value);
    return 0;
}

int32_t BrowserControl::GetNamedValue(const ZelString& name, ZelString& value) {
    // A page variable takes precedence over an element of the same name; value is left untouched
    // when neither exists.
    int32_t i = m_page.variables.Find(name);
    if (i >= 0) {
        value = m_page.variables.GetAt(i).value;
        return 0;
    }
    if (!m_document) return -1;
    Element* found = m_document->FindFirstByName(name);
    if (!found) return -1;
    value = found->GetValue();
    return 0;
}

// Navigation and history.

int32_t BrowserControl::Navigate(const ZelString& url, int32_t flags, const ZelString& fragment,
                                 const ZelString& headerText, const uint8_t* postData, int32_t postLength) {
    // Called by the host from outside, no page call is on the stack and local files are open to
    // it. The same call made from inside a page's message is judged by the page's origin.
    return Go(url, flags, fragment, headerText, postData, postLength, MayOpenLocal());
}

int32_t BrowserControl::Go(const ZelString& urlArgument, int32_t flags, const ZelString& fragmentArgument,
                           const ZelString& headerArgument, const uint8_t* postData, int32_t postLength,
                           bool mayOpenLocal) {
    Hold hold(this);
    // The arguments may be the control's own records (the current URL, the
    // request's body), which the reset below empties.
    ZelString url(urlArgument);
    ZelString fragment(fragmentArgument);
    ZelString headerText(headerArgument);
    std::vector<uint8_t> post;
    if (postData && postLength > 0) post.assign(postData, postData + postLength);
    if (m_parsing > 0) {
        // The page being built is shown first; then this navigation runs.
        m_carry.deferred.reset(
            new LoadCarryOver::Navigation{url, flags, fragment, headerText, std::move(post), mayOpenLocal});
        return 0;
    }

    // Nothing the previous load left pending outlives it.
    m_carry.DropPending();
    m_flags = flags;
    m_refused = false;
    HistoryList& history = m_page.history;
    PageView* view = m_document ? m_document->GetView() : nullptr;
    // Remembers where the focus was, for a later Back. Navigations from history are left out
    // because Back has already removed the page on screen, so the last entry is the target and its
    // stored focus would be overwritten.
    if (history.GetCount() > 0 && view && !(flags & (kFromHistory | kHostErrorPage)))
        history.Last().focusIndex = view->GetFocusIndex();

    PageRequest& request = m_page.request;
    request.Reset();
    request.url = url;
    HeaderLines::AddFromText(headerText, request.requestHeaders);
    // A POST with nothing to send stays a POST (non-null data of length 0).
    if (postData || !post.empty()) request.post = 1;
    if (!post.empty()) request.body.WriteBytes(post.data(), int32_t(post.size()), false);
    m_page.fragment = fragment;
    if (m_document) m_document->Broadcast(EVT_STOP, nullptr);
    if (ResourceStream* stream = std::exchange(m_stream, nullptr)) stream->Abort();
    // Abort ends a stream that has opened; Cancel withdraws what this listener still has with the
    // manager.
    if (m_page.manager) m_page.manager->Cancel(this);
    PostMessage(EVT_NAVIGATE_START, reinterpret_cast<intptr_t>(&request));
    // Expanded after the host has seen the request, and while the previous document and variables
    // are still in place, since LoadDocument replaces them later.
    VariableExpander::Expand(request.url, *this);
    m_progress = 0;

    // An empty address shows a blank page without the network and empties the history, so Back,
    // GoHome and Refresh have no page to return to.
    if (request.url.IsEmpty()) {
        LoadDocument(u"<html></html>");
        history.Clear(0);
        request.Reset();
        m_progress = 100;
        m_loadState = kLoaded;
        return 0;
    }
    if (request.url.GetFirstFolder() == u"dir")
        request.url = UrlTools::JoinDir(m_page.baseUrl, request.url.Mid(4, ZelString::kRest));
    m_page.baseUrl = UrlTools::BaseOf(request.url);
    // Set before the request: a request that fails at once ends the load
    // before this returns.
    m_loadState = kLoading;

    // Stays -1 when the file is refused or there is no manager, which leads to OnFailure just as a
    // rejected request does. The caller still gets 0 and learns of the failure through messages.
    int32_t queued = -1;
    if (IsLocal(request.url)) {
        m_refused = !mayOpenLocal;
        int32_t hash = request.url.ReverseFind(u"#");
        // Cuts the part from the last "#" on, then the first 5 characters, which are "file" and
        // its separator, so the manager gets a bare path.
        ZelString file = (hash >= 0 ? request.url.Left(hash) : request.url).Mid(5, ZelString::kRest);
        if (!m_refused && m_page.manager) queued = m_page.manager->OpenFile(this, file, kPriority, 0);
    } else if (m_page.manager) {
        // A query or a POST rules out the cache even when the caller's flags prefer it.
        int32_t mode = url.Find(u"?") >= 0 || request.post ? REQ_NO_CACHE : (flags & kPreferCache) ? REQ_USE_CACHE : 0;
        queued = m_page.manager->Request(this, request.url, kPriority, mode);
    }
    if (queued != 0) OnFailure();
    return 0;
}

// The request comes by value: callers pass history entries, and the copy keeps its address, header
// lines and body whatever happens to the history during Go.
int32_t BrowserControl::OpenEntry(PageRequest request, int32_t flags, bool mayOpenLocal) {
    if (!request.post) return Go(request.url, flags, kNone, kNone, nullptr, 0, mayOpenLocal);
    // A history entry whose body was emptied reopens as a GET.
    const uint8_t* body = request.body.GetLength() > 0 ? request.body.GetData() : nullptr;
    return Go(request.url, flags, kNone, HeaderLines::Join(request.requestHeaders), body, request.body.GetLength(),
              mayOpenLocal);
}

int32_t BrowserControl::Back() {
    Hold hold(this);
    HistoryList& history = m_page.history;
    // The entry on screen goes first. With A, B, C in the history, C is removed and B reopened,
    // leaving A, B; kFromHistory keeps B from being added again. With A alone the list becomes
    // empty and the host gets the command instead.
    if (history.GetCount() > 0) history.RemoveAt(history.GetCount() - 1, 1);
    if (history.GetCount() == 0) {
        ZelString command(u"WDLBack");
        PostMessage(EVT_COMMAND, reinterpret_cast<intptr_t>(&command));
        return 0;
    }
    PageRequest entry(history.Last());
    // Going back returns to a page shown before, whoever asks; only a local
    // file that a page was refused stays under the rule.
    OpenEntry(entry, kFromHistory, !entry.refused || MayOpenLocal());
    // Set after OpenEntry because Go resets the request at its start.
    m_page.request.focusIndex = entry.focusIndex;
    return 0;
}

int32_t BrowserControl::GoHome() {
    HistoryList& history = m_page.history;
    if (history.GetCount() == 0) return 0;
    // Copied before the history is cleared. With flags 0 the home page is then recorded again as
    // the first entry.
    PageRequest home(history.GetAt(0));
    history.Clear(0);
    return OpenEntry(home, 0, MayOpenLocal());
}

int32_t BrowserControl::Refresh() {
    if (m_page.history.GetCount() == 0) return 0;
    // kFromHistory keeps the reopened page from being recorded twice.
    return OpenEntry(m_page.history.Last(), kFromHistory, MayOpenLocal());
}

int32_t BrowserControl::Stop() {
    if (m_loadState != kLoading) return 0;
    Hold hold(this);
    if (ResourceStream* stream = std::exchange(m_stream, nullptr)) stream->Abort();
    else if (m_page.manager) m_page.manager->Cancel(this);
    m_loadState = kLoaded;
    // A pending redirect, retry or deferred navigation stops with the load.
    m_carry.DropPending();
    // The page on screen stays, so the request and the base address go back to the last history
    // entry; otherwise relative links would resolve against the address that was abandoned.
    if (m_page.history.GetCount() > 0) m_page.request = m_page.history.Last();
    else m_page.request.Reset();
    m_page.baseUrl = UrlTools::BaseOf(m_page.request.url);
    if (m_document) m_document->Broadcast(EVT_STOP, nullptr);
    PostMessage(EVT_STOP, 0);
    return 0;
}

void BrowserControl::PushHistory() {
    if ((m_flags & (kFromHistory | kHostErrorPage)) || m_carry.postLoad != LoadCarryOver::PostLoad::None) return;
    PageRequest& request = m_page.request;
    // A body of 10240 bytes is kept and one of 10241 is emptied; OpenEntry then reopens that entry
    // without a body.
    if (request.body.GetLength() > kMaxKeptBody) request.body.Reset();
    request.refused = m_refused ? 1 : 0;
    m_page.history.Add(request);
    request.Reset();
}

// Response handling.

int32_t BrowserControl::OnStreamOpen(ResourceStream* stream, int32_t, int32_t) {
    m_stream = stream;
    m_loadState = kLoading;
    return 0;
}

int32_t BrowserControl::OnStreamEvent(int32_t code, intptr_t value, int32_t) {
    Hold hold(this);
    switch (code) {
        case STREAM_COMPLETE:
            // A completion without a current stream belongs to a load already stopped or replaced.
            return m_stream ? OnComplete() : 0;
        case STREAM_FAILED:
        case STREAM_ERROR:
            OnFailure();
            return 0;
        case STREAM_NET_EVENT:
            return value ? OnTransportEvent(*reinterpret_cast<TransportEvent*>(value)) : 0;
        default:
            return 0;
    }
}

int32_t BrowserControl::OnTransportEvent(TransportEvent& r) {
    r.result = 0;
    PageRequest& request = m_page.request;
    switch (r.code) {
        case NET_STAGE_1:
            m_progress = 15;
            break;
        case NET_STAGE_2:
            m_progress = 30;
            break;
        case NET_ASK_POST:
            // The result field is the answer to the transport, so it is set before the host sees
            // the event below and can change it.
            r.result = request.post ? 1 : 0;
            break;
        case NET_BUILD_HEADERS:
            if (auto* text = reinterpret_cast<ZelString*>(r.data)) {
                uint32_t version = m_page.hostEngine ? m_page.hostEngine->GetVersion() : 0;
                RequestHeaders::Append(*text, version, request, m_cookies);
            }
            break;
        case NET_GET_BODY:
            if (auto* out = reinterpret_cast<ByteBuffer*>(r.data)) {
                out->WriteBytes(request.body.GetData(), request.body.GetLength(), false);
                if (r.size) *reinterpret_cast<int32_t*>(r.size) = request.body.GetLength();
            }
            break;
        case NET_RESPONSE_HEADERS:
            m_progress = 50;
            if (auto* block = reinterpret_cast<ZelString*>(r.data)) {
                if (m_cookies) m_cookies->SetCookies(request.url, *block);
                // Cleared first, so the headers of a response that redirected do not mix with
                // those of the page that follows.
                request.responseHeaders.RemoveAll(0);
                HeaderLines::FromResponseBlock(*block, request.responseHeaders);
            }
            break;
        case NET_REDIRECT: {
            auto* target = reinterpret_cast<ZelString*>(r.data);
            if (target) {
                request.url = *target;
                VariableExpander::Expand(request.url, *this);
                *target = request.url;
            }
            PostMessage(EVT_NET_EVENT, reinterpret_cast<intptr_t>(&r));
            // The host may have rewritten the target during the message, so its final form is read
            // back; the base address and the cookies that follow depend on it.
            if (target) request.url = *target;
            // Relative links of the page that comes resolve against its own address.
            m_page.baseUrl = UrlTools::BaseOf(request.url);
            m_carry.postLoad = LoadCarryOver::PostLoad::TransportRedirect;
            m_progress = 0;
            return r.result;
        }
        default:
            break;
    }
    PostMessage(EVT_NET_EVENT, reinterpret_cast<intptr_t>(&r));
    return r.result;
}

int32_t BrowserControl::OnComplete() {
    // The response that announced a transport redirect: its body is not the
    // page, and the stream goes on with the new address.
    if (m_carry.postLoad == LoadCarryOver::PostLoad::TransportRedirect) {
        m_carry.postLoad = LoadCarryOver::PostLoad::None;
        return 0;
    }
    int32_t content = ResponseBody::ContentFlags(m_page.request.responseHeaders);
    // Counts as failed until a document is built. A length out of range, a body that does not
    // unpack or a WMLC body leaves it at 1, which leads to the error page.
    int32_t result = 1;
    int32_t n = m_stream->GetLength();
    if (n >= 0 && n <= ResponseBody::kMaxLength) {
        // Read into storage that is not cleared first: the read fills it.
        std::unique_ptr<uint8_t[]> body(new uint8_t[size_t(n) + 1]);
        // The read may deliver fewer bytes or a negative code; the clamp keeps got within 0 to n,
        // so storage that was not filled is not decoded.
        int32_t got = std::clamp(n > 0 ? m_stream->Read(body.get(), 1, n) : 0, 0, n);
        const uint8_t* bytes = body.get();
        std::vector<uint8_t> unpacked;
        bool whole = true;
        if (content & ResponseBody::kCompressed) {
            whole = ResponseBody::Unpack(body.get(), got, unpacked);
            body.reset();
            bytes = unpacked.data();
            got = int32_t(unpacked.size());
        }
        if (whole && !(content & ResponseBody::kWmlc)) {
            ZelString text;
            text.FromUtf8(reinterpret_cast<const char*>(bytes), got);
            // Both byte buffers are freed before parsing, so the body and the document need not be
            // in memory together.
            body.reset();
            std::vector<uint8_t>().swap(unpacked);
            // The host gets the text itself, and what it leaves there is what gets built.
            PostMessage(EVT_PAGE_TEXT, reinterpret_cast<intptr_t>(&text));
            result = LoadDocument(std::move(text));
        }
    }
    // Taken out of m_carry before anything below can discard it; a return before the end drops it.
    std::unique_ptr<LoadCarryOver::Navigation> deferred = std::move(m_carry.deferred);

    // Must run while a page redirect is still marked in postLoad, which keeps the redirecting page
    // out of the history.
    PushHistory();
    bool wml = (content & (ResponseBody::kWml | ResponseBody::kWmlc)) != 0;
    // The retry refreshes the history's last entry, so only a page that is
    // that entry is retried.
    HistoryList& history = m_page.history;
    bool retryable = history.GetCount() > 0 && history.Last().url == m_page.request.url;
    if (result != 0 && wml && !m_carry.retryUsed && retryable) {
        m_carry.retryCountdown = kRetryTicks;
        m_carry.retryUsed = true;
        m_stream = nullptr;
        return 0;
    }
    // A WML page that fails again keeps the flag set and gets the error page instead of another
    // retry. A page that was built, or any other content, allows a retry again.
    if (result == 0 || !wml) m_carry.retryUsed = false;
    // Forgotten before a redirect navigates, which would abort it otherwise.
    m_stream = nullptr;
    if (m_carry.postLoad == LoadCarryOver::PostLoad::PageRedirect) {
        m_carry.postLoad = LoadCarryOver::PostLoad::None;
        // Counts of 1 to 10 are followed; at 11 the chain ends in the error page.
        if (++m_carry.pageRedirects <= kMaxPageRedirects) {
            ZelString target(m_page.request.url);
            // Uses the right noted when the page asked. No page call need be on the stack by now,
            // and MayOpenLocal would then answer as for the host.
            Go(target, 0, kNone, kNone, nullptr, 0, m_carry.redirectLocal);
            return 0;
        }
        result = 1;  // a loop of redirects
    }
    m_carry.pageRedirects = 0;
    if (result == 1) {
        ShowErrorPage(EVT_PAGE_ERROR, ErrorPages::kPage);
        return 1;
    }
    // Result 2 skips both the error page and the messages here, but a deferred navigation still
    // runs.
    if (result == 0) {
        m_progress = 100;
        m_loadState = kLoaded;
        if (m_page.variables.GetCount() > 0) PostMessage(EVT_PAGE_PARAMS, m_page.variables.GetCount());
        PostMessage(EVT_LOAD_DONE, 0);
    }
    if (deferred) {
        Go(deferred->url, deferred->flags, deferred->fragment, deferred->headerText,
           deferred->post.empty() ? nullptr : deferred->post.data(), int32_t(deferred->post.size()),
           deferred->mayOpenLocal);
    }
    return 0;
}

void BrowserControl::OnFailure() {
    // Recorded first, because the error page may start a Go that replaces both the request and
    // m_flags. A failure with a redirect still pending is not recorded, as postLoad is cleared
    // afterwards.
    PushHistory();
    m_stream = nullptr;
    m_carry.postLoad = LoadCarryOver::PostLoad::None;
    m_carry.pageRedirects = 0;
    ShowErrorPage(EVT_NETWORK_ERROR, ErrorPages::kNetwork);
}

void BrowserControl::ShowErrorPage(uint32_t code, const char16_t* builtIn) {
    m_carry.deferred.reset();
    ZelString url;
    PostMessage(code, reinterpret_cast<intptr_t>(&url));
    // The flag ends the chain: a failed page asks the host and loads its page with kHostErrorPage,
    // and if that fails as well, m_flags carries the flag and the built-in page is shown.
    if (url.IsEmpty() || (m_flags & kHostErrorPage)) {
        LoadDocument(builtIn);
        m_progress = 100;
        m_loadState = kFailed;
    } else {
        // The host's own page; should it fail too, the built-in one follows.
        Go(url, kHostErrorPage, kNone, kNone, nullptr, 0, true);
    }
    PostMessage(EVT_LOAD_FAILED, 0);
}

int32_t BrowserControl::LoadDocument(ZelString text) {
    Hold hold(this);
    ZelString savedTitle(m_page.title);
    std::vector<NameValuePair> savedVariables;
    for (int32_t i = 0; i < m_page.variables.GetCount(); ++i) savedVariables.push_back(m_page.variables.GetAt(i));
    m_page.title.Clear();
    m_page.variables.Clear(0);
    // A redirect asked for during the build shows up as a change from this value.
    LoadCarryOver::PostLoad actionBefore = m_carry.postLoad;

    Element* root = PageBuilder::Start(m_registry, text, m_page, this);
    // The new tree is in place before parsing, so lookups and messages during the build reach it,
    // while old keeps the previous page for a possible return. If no root could be made, the
    // control ends up without a document.
    ZelRef<Element> old = std::exchange(m_document, ZelRef<Element>::Adopt(root));
    int32_t result = 1;
    // A refused local file still has a local address, but what is shown for it is an error page,
    // which must not gain the right to open files.
    bool local = !m_refused && IsLocal(m_page.request.url);
    if (root) {
        Hold page(this, true);
        // Builds can nest, so the outer one's value is put back afterwards, and m_parsing is a
        // count. While it is above 0, Go defers navigations and MayOpenLocal judges by this flag.
        bool outer = std::exchange(m_buildingLocal, local);
        ++m_parsing;
        result = PageBuilder::Parse(*root, std::move(text));
        --m_parsing;
        m_buildingLocal = outer;
    }

    if (m_carry.postLoad != actionBefore) {
        // The page redirected while it was built: it is dropped, and the old
        // page stays until the target is loaded.
        m_document = std::move(old);
        m_page.title = savedTitle;
        m_page.variables.Clear(0);
        for (const NameValuePair& pair : savedVariables) m_page.variables.Add(pair);
        m_carry.deferred.reset();
        return result;
    }
    // Set once the new page is kept; a dropped page leaves the right of the one still shown.
    m_shownLocal = local;
    old.Reset();
    return result;
}

// Page messages.

int32_t BrowserControl::OnUiMessage(uint32_t code, void* arg) {
    // Counted as a page call, so every navigation started below, including Back and Refresh, is
    // judged by the page's origin.
    Hold hold(this, true);
    intptr_t value = reinterpret_cast<intptr_t>(arg);
    switch (code) {
        case EVT_NAVIGATE_REQUEST:
            // The host is told first and through the same pointer, so a change it makes to the
            // request takes effect in the navigation below.
            PostMessage(code, value);
            if (arg) {
                const auto& request = *static_cast<PageRequest*>(arg);
                static const uint8_t kNothing = 0;
                // A page's POST with nothing to send stays a POST.
                if (request.post && request.body.GetLength() == 0)
                    Go(request.url, 0, kNone, HeaderLines::Join(request.requestHeaders), &kNothing, 0, MayOpenLocal());
                else
                    OpenEntry(request, 0, MayOpenLocal());
            }
            break;
        case EVT_COMMAND: {
            const auto* command = static_cast<const ZelString*>(arg);
            // Handled here without telling the host; Back itself sends the command on once the
            // history runs out.
            if (command && *command == u"WDLBack") Back();
            else if (command && *command == u"WDLRefresh") Refresh();
            else PostMessage(code, value);
            break;
        }
        case EVT_NAVIGATE_URL:
            PostMessage(code, value);
            if (arg) Navigate(*static_cast<const ZelString*>(arg), 0, kNone, kNone, nullptr, 0);
            break;
        case EVT_REDIRECT:
            PostMessage(code, value);
            if (arg) {
                // Noted now, while this page call is on the stack and the page's origin can be
                // told. The navigation itself starts later, from OnComplete.
                m_carry.redirectLocal = MayOpenLocal();
                m_page.request.url = *static_cast<const ZelString*>(arg);
                m_carry.postLoad = LoadCarryOver::PostLoad::PageRedirect;
                m_progress = 0;
            }
            break;
        case EVT_FOCUS_IN:
        case EVT_FOCUS_OUT:
        case EVT_CHANGE:
        case EVT_META:
        case EVT_DOWNLOAD_DONE:
        case EVT_GET_VARIABLE:
        case EVT_GET_IMAGE:
        case EVT_GET_BLOCK:
        case EVT_NETWORK_ERROR:
        case EVT_PAGE_ERROR:
            // These go to the host unchanged, and codes not listed are dropped. Answers travel
            // through what arg points to, since the result is 0 in each case.
            PostMessage(code, value);
            break;
        default:
            break;
    }
    return 0;
}
