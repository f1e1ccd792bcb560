#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "browser/BrowserControl.h"
#include "core/host/EventCodes.h"
#include "core/host/ZelEngine.h"
#include "document/Element.h"
#include "document/TagRegistry.h"
#include "host/HostScript.h"
#include "host/HostText.h"
#include "net/ResourceStream.h"
#include "support/ScriptedTransport.h"
#include "support/TempFolder.h"
#include "support/TestSupport.h"
#include "view/TextClickListener.h"
#include "zelcore/ZelControlSink.h"

class TestPackage;
class TextLabel;
class ZelCanvas;
class ZelFont;

// Probe documents: "html" is a root that shows a page view, as the real
// root does; "a" is a focusable link ("cmd:X" sends the command X, anything
// else navigates); "redirect" posts a redirect while the page is built,
// "go" a navigation; "timer" navigates from its first tick through the
// control's owner interface; "v" holds a value.
class ProbeRoot : public Element {
public:
    static Element* Create() { return new ProbeRoot(); }
    void Free() override;
    VekUCNode* GetNode() override;
    int32_t ParseTag(const Markup& markup) override;
    int32_t SendEvent(uint32_t code, void* arg) override;
    static int alive;

private:
    ProbeRoot() { ++alive; }
    ~ProbeRoot() override { --alive; }
};

class FocusLinkProbe : public Element, public TextClickListener {
public:
    static Element* Create() { return new FocusLinkProbe(); }
    void Free() override;
    VekUCNode* GetNode() override;
    int32_t ParseTag(const Markup& markup) override;
    int32_t OnTextClick(int32_t zero, int32_t state) override;

private:
    TextLabel* m_label = nullptr;
};

class SignalProbe : public Element {
public:
    static Element* CreateRedirect() { return new SignalProbe(EVT_REDIRECT); }
    static Element* CreateGo() { return new SignalProbe(EVT_NAVIGATE_URL); }
    int32_t ParseTag(const Markup& markup) override;

private:
    explicit SignalProbe(uint32_t code) : m_code(code) {}
    uint32_t m_code;
};

// Navigates to its href at its first tick; it is on the page's tick list
// until then.
class TimerProbe : public Element {
public:
    static Element* Create() { return new TimerProbe(); }
    int32_t Init(PageContext* page, Element* parent) override;
    int32_t Tick() override;
    ~TimerProbe() override;

private:
    bool m_fired = false;
};

// Answers SVC_NET_MANAGER with a new manager over the ini file (none: no
// save folder), SVC_TAG_REGISTRY with the registry (the parser asks for
// it), SVC_HTTP_TRANSPORT with the scripted server's transports; or, as a
// host does, forwards the plug-in's keys to the plug-in object.
class ControlEngine : public ZelEngine {
public:
    explicit ControlEngine(TagRegistry* r) : registry(r) {}
    static constexpr uint32_t kVersion = 7;
    uint32_t GetVersion() override { return kVersion; }
    int32_t GetIniPath(ZelString& out) override;
    void* QueryObject(const ObjectId* key) override;
    TagRegistry* registry;
    ScriptedServer* http = nullptr;
    ZelString iniPath;
    bool forwardToPlugIn = false;
    int managerQueries = 0;
};

// A text as the notification lines quote it.
inline std::string Q(const std::string& text) { return HostText::Quote(text); }
inline std::string Q(const ZelString& text) { return HostText::Quote(text); }

// The host's side: every notification as the host logs it, answers for the
// error pages and variables as a script sets them, and a hook that runs
// inside a notification.
class RecordingSink : public ZelControlSink, public HostScript::Settings {
public:
    intptr_t OnControlMessage(ZelControl* control, uint32_t code, intptr_t arg) override;
    // The lines whose name is code's.
    std::vector<std::string> Of(const char* name) const;
    bool Has(const std::string& line) const;

    std::vector<std::string> lines;
    std::function<void(uint32_t code, intptr_t arg)> onMessage;
};

// A stream that serves bytes handed to it, as a network stream would.
class FakeStream : public ResourceStream {
public:
    FakeStream() : ResourceStream(nullptr) {}
    void Free() override {}
    void Releasei() override {}
    int32_t Close() override { return 0; }
    int32_t Reserved() override { return 0; }
    int32_t Write(const void*, int32_t, int32_t) override { return -1; }
    int32_t Read(void* buffer, int32_t size, int32_t count) override;
    int32_t Seek(int32_t, int32_t) override { return 0; }
    int32_t Tell() override { return m_at; }
    int32_t GetLength() override { return length ? *length : int32_t(body.size()); }
    int32_t Abort() override {
        ++aborts;
        return 0;
    }

    std::string body;
    std::optional<int32_t> length;  // the length reported, when not the body's
    int aborts = 0;

private:
    int32_t m_at = 0;
};

// A control on a 240 x 320 canvas with the probe tags, a skin (the bitmap
// font for text, a scroll bar), a recording host and a folder for the
// test's files. With the plug-in, the control and its tags are the plug-in
// object's own, asked for as a host asks.
class ControlWorld {
public:
    struct Setup {
        bool givenManager = false;  // never pumped: the test drives the streams
        CookieStore* cookies = nullptr;
        bool plugIn = false;
        // The host's ini names "save" in the folder, so the manager keeps a page
        // cache (not with the plug-in: its cookie store takes its folder once).
        bool saveFolder = false;
    };
    ControlWorld() : ControlWorld(Setup{}) {}
    explicit ControlWorld(const Setup& setup);
    explicit ControlWorld(bool givenManager) : ControlWorld(Setup{givenManager}) {}
    ~ControlWorld();
    ControlWorld(const ControlWorld&) = delete;
    ControlWorld& operator=(const ControlWorld&) = delete;

    // "file\" + the program path of a file written into the folder.
    ZelString WritePage(const std::string& name, const std::string& markup);
    ZelString PageUrl(const std::string& name) const;
    void Navigate(const ZelString& url, int32_t flags = 0);
    // Ticks until the load is no longer in state 1 (at most max ticks);
    // returns the ticks it took.
    int Load(int max = 20);
    // A network load of body with the response header lines, served by
    // fake; the control must be loading it.
    void Serve(FakeStream& fake, const std::string& headerBlock, const std::string& body);
    void Key(int32_t key);
    std::vector<std::string> History();
    int32_t FocusIndex();

    TempFolder folder;
    TagRegistry registry;
    ControlEngine engine{&registry};
    RecordingSink sink;
    ZelCanvas* canvas;
    ZelFont* font;
    TestPackage* package;
    NetManager* givenManager = nullptr;
    BrowserControl* control;
};
