#pragma once
#include <cstdint>

#include "browser/LoadCarryOver.h"
#include "core/host/PlugInControl.h"
#include "core/UiMessageListener.h"
#include "document/PageContext.h"
#include "core/PageOwner.h"
#include "net/StreamListener.h"

class CookieStore;
class Element;
class SkinPackage;
class ResourceStream;
class TagRegistryInterface;
struct TransportEvent;

// The browser control: shows one page at a time in its UI engine, loads
// pages through the network manager, keeps the history, and tells the host
// what happens through PostMessage. It holds itself across every call that
// can reach the host, so a host that releases it from a notification does
// not pull it away under its own feet.
class BrowserControl : public PlugInControl, public StreamListener, public UiMessageListener, public PageOwner {
public:
    static constexpr int32_t kMaxKeptBody = 10240;    // larger POST bodies are not kept in the history
    static constexpr int32_t kRetryTicks = 5;
    // Page redirects in a row before the chain is given up as a loop.
    static constexpr int32_t kMaxPageRedirects = 10;

    // Neither is counted; the cookie store may be null (no cookies). The
    // store's folder is the plug-in's to set, never the control's.
    static BrowserControl* Create(CookieStore* cookies, TagRegistryInterface* registry);

    void Free() override;
    void Releasei() override;

    void SetSize(const ZelPoint& size) override;
    void SetPos(const ZelPoint& pos) override;
    void Paint() override;
    int32_t Update(int32_t unused) override;
    intptr_t HandleMsg(uint32_t code, intptr_t arg) override;
    int32_t CreateControl(ZelEngine* host, NetManager* manager, intptr_t hostValue, ZelCanvas* canvas,
                          const ZelPoint& pos, const ZelPoint& size, ZelFont* font0, ZelFont* font1, ZelFont* font2,
                          int32_t style) override;
    int32_t Init(ZelEngine* host, NetManager* manager, intptr_t hostValue, ZelCanvas* canvas, const ZelPoint& pos,
                 const ZelPoint& size) override;
    void ModifyStyle(int32_t add, int32_t remove) override;
    int32_t GetStyle() override { return m_style; }
    void SetPageColor(int32_t index, uint32_t colour) override;
    VekKIVEngine* GetUiEngine() override { return m_page.uiEngine.Get(); }
    ZelString GetTitle() override { return m_page.title; }
    int32_t GetLoadState() override { return m_loadState; }
    int32_t GetHistoryUrls(ZelStrings& out) override;
    ZelString GetUrl() override { return m_page.request.url; }
    int32_t SetNamedValue(const ZelString& name, const ZelString& value) override;
    int32_t GetNamedValue(const ZelString& name, ZelString& value) override;
    const ZelStrings* GetResponseHeaders() override { return &m_page.request.responseHeaders; }
    const ByteBuffer* GetRequestBody() override { return &m_page.request.body; }
    // While the body arrives, the share received moves it from 50 to 100.
    int32_t GetProgress() override;
    ZelPoint GetViewSize() override;
    ZelPoint GetContentSize() override;
    ZelPoint GetScrollPos() override;
    int32_t Back() override;
    int32_t Forward() override { return 0; }
    int32_t GoHome() override;
    int32_t Refresh() override;
    int32_t Stop() override;
    int32_t Navigate(const ZelString& url, int32_t flags, const ZelString& fragment, const ZelString& headerText,
                     const uint8_t* postData, int32_t postLength) override;
    int32_t SetSkinImage(int32_t part, int32_t index) override;
    int32_t SetImageManager(ZelFManager* images) override;
    int32_t SetFocusColor(int32_t type, uint32_t colour) override;
    int32_t SetFocusColorRgb(int32_t type, uint32_t rgb) override;

    // The stream listener: the current load's reports.
    int32_t OnStreamEvent(int32_t code, intptr_t value, int32_t extra) override;
    int32_t OnStreamOpen(ResourceStream* stream, int32_t, int32_t) override;
    // The page's events.
    int32_t OnUiMessage(uint32_t code, void* arg) override;
    // Where the page view goes.
    void GetPlacement(ZelPoint& pos, ZelPoint& size) override;

    // Reopens a request (its header lines, and its body when it is a POST).
    int32_t OpenEntry(PageRequest request, int32_t flags, bool mayOpenLocal);
    // Builds the document for text: 0 built, 1 failed, 2 nothing further.
    int32_t LoadDocument(ZelString text);

    const PageContext& GetPageContext() const { return m_page; }
    Element* GetDocument() const { return m_document.Get(); }
    int32_t GetNavigationFlags() const { return m_flags; }

private:
    class Hold;

    BrowserControl(CookieStore* cookies, TagRegistryInterface* registry);
    ~BrowserControl() override;

    // Navigate; mayOpenLocal is false when a page from the network asked for
    // it (a link, a form, a timed or redirecting element): such a page may
    // not open local files.
    int32_t Go(const ZelString& url, int32_t flags, const ZelString& fragment, const ZelString& headerText,
               const uint8_t* postData, int32_t postLength, bool mayOpenLocal);
    // For a navigation asked for now: the host may open any file, a page
    // only when it is a local file itself (the page being built, or else
    // the page shown).
    bool MayOpenLocal() const { return m_pageCalls == 0 || (m_parsing > 0 ? m_buildingLocal : m_shownLocal); }
    void Relayout();
    int32_t OnTransportEvent(TransportEvent& r);
    int32_t OnComplete();
    void OnFailure();
    // The load is over: the current request goes onto the history unless it
    // was reopened, is a host's error page, or a redirect is pending.
    void PushHistory();
    // The host may name its own page; otherwise the built-in page is shown.
    void ShowErrorPage(uint32_t code, const char16_t* builtIn);

    int32_t m_style = 7;
    int32_t m_loadState = kIdle;
    int32_t m_flags = 0;
    ResourceStream* m_stream = nullptr;
    PageContext m_page;
    int32_t m_progress = 0;
    int32_t m_ownsManager = 0;
    CookieStore* m_cookies;
    TagRegistryInterface* m_registry;
    ZelRef<Element> m_document;
    // Held, though the UI engine holds it too: the skin operations may come
    // after the engine let it go.
    ZelRef<SkinPackage> m_skin;
    LoadCarryOver m_carry;

    int32_t m_pageCalls = 0;      // calls into the page (and its events) on the stack
    int32_t m_parsing = 0;        // documents being built on the stack
    bool m_refused = false;         // the current request was a local file the page may not open
    bool m_buildingLocal = false;   // the page being built comes from a local file
    bool m_shownLocal = false;      // the page shown came from a local file
};
