/*
 * Builds a complete browser control in memory, so that tests can load pages, send keys and read
 * what a host would see. ControlWorld joins canvas, font, frames, engine and sink to the control;
 * the control then asks the engine for its services and reports to the sink. Without the plug-in,
 * the probe elements act as the page's tags: the root makes the view and parses its children into
 * it, and the others add links or send events. With it, the engine passes the plug-in's keys on to
 * the one plug-in object. Nothing moves by itself: a load advances through Update, or through
 * stream events that Serve sends.
 */
#include "ControlFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "core/BrowserPlugIn.h"
#include "core/PageOwner.h"
#include "core/host/ServiceKeys.h"
#include "core/host/PageRequest.h"
#include "document/Markup.h"
#include "host/NotificationText.h"
#include "net/NetManager.h"
#include "net/StreamListener.h"
#include "core/host/NetCodes.h"
#include "core/host/TransportEvent.h"
#include "support/ProbeElements.h"
#include "support/TestPackage.h"
#include "vekstdui/VekKIVEngine.h"
#include "vekstdui/VekKIVFrame.h"
#include "vekstdui/VekUCMessages.h"
#include "view/PageView.h"
#include "view/TextLabel.h"
#include "zelcore/ZelBitmapFont.h"
#include "zelcore/ZelCanvas.h"
#include "zelcore/ZelStrings.h"

// Counted up in the constructor and down in the destructor, so a test can tell that no root
// element was left behind.
int ProbeRoot::alive = 0;

void ProbeRoot::Free() {
    // The children go while the view still exists: a link probe has to reach its label, which the
    // view holds, to take its click listener off. Clearing the view afterwards makes a second Free
    // skip CloseForm.
    DestroyChildren();
    if (GetView()) GetPage()->uiEngine->CloseForm(GetView());
    SetView(nullptr);
}

VekUCNode* ProbeRoot::GetNode() { return GetView(); }

int32_t ProbeRoot::ParseTag(const Markup& markup) {
    Element::ParseTag(markup);
    PageView* view = PageView::Create(GetPage()->uiEngine.Get());
    SetView(view);
    view->SetEnabled(1);
    view->SetVisible(1);
    view->ShowVScrollBar(GetPage()->owner->GetStyle() & 1);
    GetPage()->uiEngine->ShowForm(view);
    // Gives up the reference from Create; from here on the view lives through the form shown in
    // the UI engine, until Free closes it.
    view->Release();
    ZelPoint pos, size;
    // The owner keeps a position and size even with no page shown, so a size set before the load
    // reaches the new view here, ahead of the content's layout.
    GetPage()->owner->GetPlacement(pos, size);
    view->SetPos(pos);
    view->SetSize(size);
    Markup inner = markup;
    GetInnerContent(inner);
    ParseContent(inner);
    view->Reflow();
    // Takes the part after the last "#": "a.html#second" gives "second". Without one the page's
    // fragment stays as it was. The search has to follow ParseContent, as the named elements don't
    // exist before it, and a found element without a node leaves the focus alone.
    int32_t hash = GetPage()->request.url.ReverseFind(u"#");
    if (hash >= 0) GetPage()->fragment = GetPage()->request.url.Mid(hash + 1, ZelString::kRest);
    if (Element* found = GetPage()->fragment.IsEmpty() ? nullptr : FindFirstByName(GetPage()->fragment)) {
        if (VekUCNode* node = found->GetNode()) view->FocusNode(node);
    }
    view->SetFocusIndex(GetPage()->request.focusIndex);
    return 0;
}

// Events leave the document here for the page's handler; without a handler the answer is 0.
int32_t ProbeRoot::SendEvent(uint32_t code, void* arg) { return GetHandler() ? GetHandler()->OnUiMessage(code, arg) : 0; }

void FocusLinkProbe::Free() {
    // The label belongs to the view and can outlive this element, so it must stop calling back
    // here. It isn't released, because the reference was handed over when AddInline succeeded.
    if (m_label) m_label->SetClickListener(nullptr);
    m_label = nullptr;
}

VekUCNode* FocusLinkProbe::GetNode() { return m_label; }

int32_t FocusLinkProbe::ParseTag(const Markup& markup) {
    Element::ParseTag(markup);
    PageView* view = GetView();
    if (!view) return 0;
    VekKIVFrame* frame = GetPage()->uiEngine->FindFrameByKey(8011);
    if (frame) frame->pos = ZelPoint(0, 0);
    m_label = TextLabel::Create(GetPage()->uiEngine.Get(), frame);
    m_label->SetSize(ZelPoint(60, 16));
    m_label->SetText(GetName().IsEmpty() ? ZelString(u"link") : GetName());
    m_label->SetClickListener(this);
    view->NewRow(nullptr);
    // A non-zero result means the view did not take the label, so the reference is still held here
    // and has to be released. With m_label null again, GetNode and Free treat the link as having
    // no node.
    if (view->AddInline(m_label) != 0) {
        m_label->Release();
        m_label = nullptr;
        return 0;
    }
    view->AddFocusEntry(m_label, this, nullptr, nullptr);
    return 0;
}

// Acts on state 1 alone. A cmd attribute wins over href: cmd=Other sends EVT_COMMAND with "Other".
// The command is a local string, so a receiver has to copy it before SendEvent returns.
int32_t FocusLinkProbe::OnTextClick(int32_t, int32_t state) {
    if (state != 1) return 0;
    ZelString command;
    if (GetOwnAttribute(u"cmd", command) == 0) SendEvent(EVT_COMMAND, &command);
    else SendEvent(EVT_NAVIGATE_URL, &EditRare(RareField::kHref));
    return 0;
}

int32_t SignalProbe::ParseTag(const Markup& markup) {
    Element::ParseTag(markup);
    // Sent in the middle of parsing, so the handler gets the redirect or navigation while the page
    // is still being built.
    SendEvent(m_code, &EditRare(RareField::kHref));
    return 0;
}

int32_t TimerProbe::Init(PageContext* page, Element* parent) {
    Element::Init(page, parent);
    if (GetPage()) GetPage()->ticking.Add(this);
    return 0;
}

TimerProbe::~TimerProbe() {
    // Once fired, the element has already left the tick list in Tick, so only an unfired one is
    // removed here.
    if (GetPage() && !m_fired) GetPage()->ticking.Remove(this);
}

int32_t TimerProbe::Tick() {
    if (!m_fired) {
        // The flag and the removal come before Navigate, so a tick arriving during that call can't
        // start a second navigation.
        m_fired = true;
        GetPage()->ticking.Remove(this);
        GetPage()->owner->Navigate(GetHref(), 0, ZelString(), ZelString(), nullptr, 0);
    }
    return Element::Tick();
}

int32_t ControlEngine::GetIniPath(ZelString& out) {
    out = iniPath;
    return 0;
}

void* ControlEngine::QueryObject(const ObjectId* key) {
    // Tested before the plug-in's keys, so plug-in controls use the scripted server too. The cast
    // to HttpTransport comes first because a void pointer loses the type: the caller must get the
    // address of that very base.
    if (*key == SVC_HTTP_TRANSPORT) return http ? static_cast<HttpTransport*>(http->NewTransport()) : nullptr;
    if (forwardToPlugIn && IsPlugInKey(*key)) {
        if (*key == SVC_NET_MANAGER) ++managerQueries;
        return TheBrowserPlugIn().QueryObject(key);
    }
    if (*key == SVC_TAG_REGISTRY) return registry;
    if (*key != SVC_NET_MANAGER) return nullptr;
    ++managerQueries;
    // Makes a new manager for each query and leaves its reference to the caller; managerQueries
    // tells tests how often that happened.
    NetManager* manager = NetManager::Create(this);
    manager->Init();
    return manager;
}

intptr_t RecordingSink::OnControlMessage(ZelControl*, uint32_t code, intptr_t arg) {
    // Logged before the hook runs, so the line is there even when the hook releases the control.
    lines.push_back(NotificationText::Line(code, arg, *this));
    if (onMessage) onMessage(code, arg);
    return 0;
}

std::vector<std::string> RecordingSink::Of(const char* name) const {
    std::vector<std::string> out;
    std::string prefix = std::string(name);
    // The name must be followed by a space or the end of the line, so a name that merely begins
    // another name doesn't match it.
    for (const std::string& line : lines)
        if (line.compare(0, prefix.size(), prefix) == 0 && (line.size() == prefix.size() || line[prefix.size()] == ' '))
            out.push_back(line);
    return out;
}

bool RecordingSink::Has(const std::string& line) const {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

int32_t FakeStream::Read(void* buffer, int32_t size, int32_t count) {
    if (size <= 0 || count <= 0) return 0;
    // Clips to the bytes left, multiplying in 64 bits so large arguments can't overflow. With 10
    // bytes left, size 4 and count 3 copy 10 bytes and return 2 whole items; the position still
    // moves by 10.
    int64_t n = std::min<int64_t>(int64_t(size) * count, int64_t(body.size()) - m_at);
    memcpy(buffer, body.data() + m_at, size_t(n));
    m_at += int32_t(n);
    return int32_t(n / size);
}

ControlWorld::ControlWorld(const Setup& setup)
    : canvas(ZelCanvas::Create()), font(ZelBitmapFont::Create()), package(TestPackage::Create()) {
    canvas->Reset(240, 320, 32);
    // The ini file and its path must be ready before a manager is initialised, as the engine hands
    // out whatever iniPath holds when asked.
    if (setup.saveFolder) {
        folder.Write("host.ini", "[System]\r\nSaveDir=" + ToUtf8(folder.Path("save")) + "\r\n");
        engine.iniPath = folder.Path("host.ini");
    }
    if (setup.plugIn) {
        BrowserPlugIn& plugIn = TheBrowserPlugIn();
        plugIn.hostEngine = &engine;
        // The plug-in object is shared by the whole process, so it is initialised once, by the
        // first world that needs it. Later worlds only exchange hostEngine.
        static bool initialised = plugIn.Initialize() == 0;
        EXPECT_TRUE(initialised);
        engine.forwardToPlugIn = true;
        // QueryObject returns a void pointer to a PlugInControl, so it goes back to that type
        // before the cast down to BrowserControl.
        control = static_cast<BrowserControl*>(
            static_cast<PlugInControl*>(engine.QueryObject(&SVC_BROWSER_CONTROL)));
    } else {
        TagCreator html;
        html.name = u"html";
        html.factory = ProbeRoot::Create;
        registry.RegisterDocumentType(html);
        RegisterProbe(registry, u"a", FocusLinkProbe::Create);
        RegisterProbe(registry, u"redirect", SignalProbe::CreateRedirect);
        RegisterProbe(registry, u"go", SignalProbe::CreateGo);
        RegisterProbe(registry, u"timer", TimerProbe::Create);
        RegisterProbe(registry, u"v", Element::Create);
        RegisterProbe(registry, u"pre", TextProbe::Create);
        control = BrowserControl::Create(setup.cookies, &registry);
    }
    control->SetMessageSink(&sink);
    if (setup.givenManager) {
        givenManager = NetManager::Create(&engine);
        givenManager->Init();
    }
    control->Init(&engine, givenManager, 0, canvas, ZelPoint(0, 0), ZelPoint(240, 320));
    for (int32_t key : {8011, 8012, 8013}) {
        VekKIVFrame* frame = VekKIVFrame::CreateFrame(0);
        frame->fonts[0].Set(font);
        package->AddFrame(key, frame);
    }
    package->AddFrame(8002, VekKIVFrame::CreateFrame(5));
    // Only possible after Init, which gives the control its UI engine.
    control->GetUiEngine()->AddPackage(package);
}

ControlWorld::~ControlWorld() {
    // Goes first, while the manager, package and canvas it uses still exist. It is null when a
    // test has released the control itself.
    if (control) control->Release();
    if (givenManager) givenManager->Release();
    // The plug-in object outlives the engine.
    if (engine.forwardToPlugIn) TheBrowserPlugIn().hostEngine = nullptr;
    package->Release();
    canvas->Release();
    font->Release();
}

ZelString ControlWorld::PageUrl(const std::string& name) const { return ZelString(u"file\\") + folder.Path(name); }

ZelString ControlWorld::WritePage(const std::string& name, const std::string& markup) {
    folder.Write(name, markup);
    return PageUrl(name);
}

void ControlWorld::Navigate(const ZelString& url, int32_t flags) {
    control->Navigate(url, flags, ZelString(), ZelString(), nullptr, 0);
}

// Ticks at least once, even with no load running. A result of max can mean a load that ended on
// the last tick or one still going, so check the state as well.
int ControlWorld::Load(int max) {
    for (int i = 0; i < max; ++i) {
        control->Update(0);
        // A test may release the control from a notification.
        if (!control || control->GetLoadState() != BrowserControl::kLoading) return i + 1;
    }
    return max;
}

void ControlWorld::Serve(FakeStream& fake, const std::string& headerBlock, const std::string& body) {
    // The read position isn't put back, so each call needs a fresh FakeStream. The header block
    // and event are locals, valid only during OnStreamEvent.
    fake.body = body;
    control->OnStreamOpen(&fake, 0, 0);
    ZelString block = Z(headerBlock);
    TransportEvent r;
    r.code = NET_RESPONSE_HEADERS;
    r.data = reinterpret_cast<intptr_t>(&block);
    control->OnStreamEvent(STREAM_NET_EVENT, reinterpret_cast<intptr_t>(&r), 0);
    control->OnStreamEvent(STREAM_COMPLETE, 0, 0);
}

void ControlWorld::Key(int32_t key) {
    control->HandleMsg(MSG_KEY_DOWN, key);
    control->HandleMsg(MSG_KEY_UP, key);
}

std::vector<std::string> ControlWorld::History() {
    ZelStrings urls;
    control->GetHistoryUrls(urls);
    std::vector<std::string> out;
    for (int32_t i = 0; i < urls.GetCount(); ++i) out.push_back(ToUtf8(*urls.GetAt(i)));
    return out;
}

int32_t ControlWorld::FocusIndex() {
    Element* document = control->GetDocument();
    PageView* view = document ? document->GetView() : nullptr;
    // -2 means there is no document or view, which keeps that case apart from a focus on the first
    // entry, 0.
    return view ? view->GetFocusIndex() : -2;
}
