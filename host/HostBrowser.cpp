/*
 * Turns script commands into messages and calls to one browser control, and logs what the control
 * reports back. Run passes a command to Act and then repaints, while loading moves on only through
 * TickOnce, called by Wait and Tick. The control calls back through OnControlMessage and
 * EnterText, which share the load state and the text being typed with the commands. Open must
 * succeed before any command runs.
 */
#include "host/HostBrowser.h"

#include <chrono>
#include <thread>

#include "core/host/PlugInControl.h"
#include "core/host/EventCodes.h"
#include "core/host/PageRequest.h"
#include "core/host/ServiceKeys.h"
#include "core/host/ShownPage.h"
#include "core/host/ZelEngine.h"
#include "host/HostEngine.h"
#include "host/HostPackage.h"
#include "host/HostText.h"
#include "host/NotificationText.h"
#include "host/ProgramPath.h"
#include "vekstdui/VekKIVEngine.h"
#include "vekstdui/VekUCEditBox.h"
#include "vekstdui/VekUCMessages.h"
#include "vekstdui/VekUCNodeDump.h"
#include "zelcore/ZelCanvas.h"
#include "zelcore/ZelPngWriter.h"

namespace {

// One wheel step: the sign bit set scrolls towards the end of the page.
constexpr intptr_t kWheelTowardsEnd = -1;
constexpr intptr_t kWheelTowardsStart = 1;

// Any name but "up" and "down" gives the select key. "next" never gets here from the key command,
// as Act sends it as a key press itself.
int32_t KeyNumber(const std::string& name) {
    return name == "up" ? KEY_UP : name == "down" ? KEY_DOWN : KEY_SELECT;
}

// Null when there is no UI engine or the top form is not a page, so callers must check.
const ShownPage* FindShownPage(PlugInControl* control) {
    VekKIVEngine* engine = control->GetUiEngine();
    return engine ? dynamic_cast<const ShownPage*>(engine->GetTopForm()) : nullptr;
}

}  // namespace

HostBrowser::HostBrowser(std::ostream& log, const HostScript::Settings& settings) : m_log(log), m_settings(settings) {}

HostBrowser::~HostBrowser() { Close(); }

// The order matters: the canvas exists before the control is told to draw on it, the sink is set
// before CreateControl so that its notifications are logged, and the UI engine is used only after
// that.
bool HostBrowser::Open(ZelEngine& engine, int32_t width, int32_t height, bool fixedFont, std::string& error) {
    ZelRef<HostPackage> package = ZelRef<HostPackage>::Adopt(HostPackage::Create(fixedFont, error));
    if (!package) return false;
    m_control = ZelRef<PlugInControl>::Adopt(static_cast<PlugInControl*>(engine.QueryObject(&SVC_BROWSER_CONTROL)));
    if (!m_control) {
        error = "the plug-in gave no browser control";
        return false;
    }
    m_canvas = ZelRef<ZelCanvas>::Adopt(ZelCanvas::Create());
    m_canvas->Reset(width, height, 32);
    m_blocks.emplace(m_log, m_canvas.Get());
    m_engine = &engine;
    m_control->SetMessageSink(this);
    // The control's skin takes the fonts; the host's serves the rest.
    m_control->CreateControl(&engine, nullptr, 0, m_canvas.Get(), ZelPoint(0, 0), ZelPoint(width, height),
                             package->GetFont(0), package->GetFont(1), package->GetFont(2), kStyle);
    m_control->GetUiEngine()->AddPackage(package.Get());
    m_control->GetUiEngine()->SetTextEntry(this);
    return true;
}

// Takes this object out of the UI engine first, then lets the control go before the canvas it
// draws on. Without a control it does nothing harmful, so the destructor may follow an explicit
// Close.
void HostBrowser::Close() {
    if (VekKIVEngine* engine = m_control ? m_control->GetUiEngine() : nullptr) engine->SetTextEntry(nullptr);
    m_control.Reset();
    m_canvas.Reset();
}

// Only starts the load; Wait or later ticks carry it on.
bool HostBrowser::Navigate(const std::string& page, const std::string& folder, std::string& error) {
    std::string url;
    if (!ProgramPath::PageUrl(page, folder, url)) {
        error = "cannot name the page " + page;
        return false;
    }
    m_control->Navigate(HostText::ToZel(url), 0, ZelString(), ZelString(), nullptr, 0);
    return true;
}

// Ticks once before looking at the state, so even a finished page gets one tick. The host's clock
// stands still here; only Tick advances it.
bool HostBrowser::Wait() {
    auto start = std::chrono::steady_clock::now();
    for (int32_t ticks = 1;; ++ticks) {
        TickOnce();
        if (m_control->GetLoadState() != PlugInControl::kLoading) return true;
        auto waited = std::chrono::steady_clock::now() - start;
        if (ticks >= kMaxTicks || waited > std::chrono::milliseconds(kMaxWaitMs)) {
            m_log << "wait: still loading after " << ticks << " ticks\n";
            return false;
        }
        // The first 99 ticks run without a pause; from the 100th on, each is followed by a sleep
        // of at least 1 ms.
        if (ticks >= kQuickTicks) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void HostBrowser::Key(int32_t key) {
    m_control->HandleMsg(MSG_KEY_DOWN, key);
    m_control->HandleMsg(MSG_KEY_UP, key);
}

void HostBrowser::Wheel(int32_t steps) {
    // 3 sends three steps towards the end, -2 two towards the start, 0 none.
    for (int32_t i = 0; i < (steps < 0 ? -steps : steps); ++i)
        m_control->HandleMsg(MSG_WHEEL, steps > 0 ? kWheelTowardsEnd : kWheelTowardsStart);
}

void HostBrowser::Tick(int64_t ms) {
    // The last step takes what is left: 25 ms gives ticks of 10, 10 and 5.
    for (int64_t left = ms; left > 0; left -= kTickMs) {
        m_clock.Advance(uint32_t(left < kTickMs ? left : kTickMs));
        TickOnce();
    }
}

// The time passes between the two messages, so the control is ticked while the key is down.
void HostBrowser::Hold(int32_t key, int32_t ms) {
    m_control->HandleMsg(MSG_KEY_DOWN, key);
    Tick(ms);
    m_control->HandleMsg(MSG_KEY_UP, key);
}

void HostBrowser::Type(const std::string& text) {
    const ShownPage* page = FindShownPage(m_control.Get());
    if (!page || !dynamic_cast<VekUCEditBox*>(page->GetShownState().focusedNode)) {
        m_log << "type: no edit box has the focus\n";
        return;
    }
    // Typed as a person does: the box is selected and asks for its text.
    m_typing = text;
    // EnterText sets this during the key press below. The control has to ask within that call, as
    // m_typing is cleared right after it.
    m_typed = false;
    Key(KEY_SELECT);
    if (!m_typed) m_log << "type: the edit box asked for no text\n";
    m_typing.reset();
}

// Outside a "type" command there is nothing to enter, and the answer is 0.
int32_t HostBrowser::EnterText(VekUCEditBox*, ZelString& text) {
    m_log << "ui text-entry " << HostText::Quote(text);
    if (!m_typing) {
        m_log << " -> 0\n";
        return 0;
    }
    // The typed text goes after what the box holds: "ab" and "cd" give "abcd".
    text = text + HostText::ToZel(*m_typing);
    m_typed = true;
    m_log << " -> 1 " << HostText::Quote(text) << "\n";
    return 1;
}

bool HostBrowser::Run(const HostScript::Command& command, const std::string& folder, std::string& error) {
    // "png" and "dump" return before the Paint below, so a screenshot shows the canvas as the last
    // command left it.
    if (command.verb == "png") return WritePng(command.argument, error);
    if (command.verb == "dump") {
        m_log << DumpLayout();
        return true;
    }
    bool done = Act(command, folder, error);
    // Repaints even after a command that failed, so the canvas shows what it did change.
    Paint();
    return done;
}

// Only "navigate" and "wait" can fail and fill in the error; the other verbs return true.
bool HostBrowser::Act(const HostScript::Command& command, const std::string& folder, std::string& error) {
    const std::string& verb = command.verb;
    const std::string& argument = command.argument;
    int32_t n = 0;
    if (verb == "key") {
        if (argument == "next") m_control->HandleMsg(MSG_KEY_PRESS, KEY_NEXT);
        else Key(KeyNumber(argument));
    } else if (verb == "hold") {
        std::string key;
        HostScript::ParseHold(argument, key, n);
        Hold(KeyNumber(key), n);
    } else if (verb == "wheel") {
        HostScript::ParseNumber(argument, -HostScript::kMaxSteps, HostScript::kMaxSteps, n);
        Wheel(n);
    } else if (verb == "tick") {
        HostScript::ParseNumber(argument, 1, HostScript::kMaxTicks, n);
        // Counts ticks, not milliseconds: 3 gives 30 ms. Widened first, so that the product cannot
        // overflow 32 bits.
        Tick(int64_t(n) * kTickMs);
    } else if (verb == "type") {
        Type(argument);
    } else if (verb == "pen") {
        int x = 0, y = 0;
        HostScript::ParsePoint(argument, x, y);
        // Down and up at the same point make a tap.
        m_control->HandleMsg(MSG_PEN_DOWN, PackPoint(x, y));
        m_control->HandleMsg(MSG_PEN_UP, PackPoint(x, y));
    } else if (verb == "back") {
        m_control->Back();
    } else if (verb == "refresh") {
        m_control->Refresh();
    } else if (verb == "home") {
        m_control->GoHome();
    } else if (verb == "stop") {
        m_control->Stop();
    } else if (verb == "navigate") {
        return Navigate(argument, folder, error);
    } else if (verb == "wait") {
        if (!Wait()) {
            error = "the page did not finish loading";
            return false;
        }
    }
    return true;
}

void HostBrowser::Paint() {
    // Clears the whole canvas first, so that nothing of the previous picture shows where the page
    // draws nothing.
    m_canvas->FillRect(0, 0, m_canvas->GetWidth() - 1, m_canvas->GetHeight() - 1, m_canvas->GetRealColor(0xFFFFFF));
    m_control->Paint();
}

bool HostBrowser::WritePng(const std::string& path, std::string& error) {
    if (ZelPngWriter::Write(m_canvas.Get(), path.c_str()) != 0) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

std::string HostBrowser::DumpLayout() {
    VekKIVEngine* engine = m_control->GetUiEngine();
    VekUCNode* top = engine ? engine->GetTopForm() : nullptr;
    std::string out;
    if (const ShownPage* page = FindShownPage(m_control.Get())) {
        ShownPage::State state = page->GetShownState();
        out = "focus ";
        out += state.focusIndex < 0 ? std::string("none") : std::to_string(state.focusIndex);
        out += " of " + std::to_string(state.focusCount);
        if (state.focusedNode) {
            // The entry's node as the tree shows it, without its children.
            std::string node = VekUCNodeDump::Tree(state.focusedNode);
            // Keeps the first line only; without a line break find gives npos and the whole text
            // stays.
            out += ": " + node.substr(0, node.find('\n'));
        }
        out += "\nscroll " + std::to_string(state.scroll.x) + "," + std::to_string(state.scroll.y) + "\n";
    }
    return out + VekUCNodeDump::Tree(top);
}

// After an error event m_failing stays set until EVT_LOAD_FAILED, and navigation starts in between
// are skipped. So a failed load of page A, followed by its error page, still leaves A's URL in
// m_lastLoadUrl.
void HostBrowser::Track(uint32_t code, intptr_t arg) {
    switch (code) {
        case EVT_NETWORK_ERROR:
        case EVT_PAGE_ERROR:
            m_failing = true;
            break;
        case EVT_NAVIGATE_START:
            // The host's own error page belongs to the load that failed.
            if (m_failing || !arg) break;
            m_lastLoadFailed = false;
            m_lastLoadUrl = HostText::ToUtf8(reinterpret_cast<const PageRequest*>(arg)->url);
            break;
        case EVT_LOAD_FAILED:
            m_failing = false;
            m_lastLoadFailed = true;
            break;
        default:
            break;
    }
}

void HostBrowser::TickOnce() {
    m_control->Update(0);
    // With an engine that is not a HostEngine only the control is ticked.
    if (auto* host = dynamic_cast<HostEngine*>(m_engine)) host->Tick();
}

intptr_t HostBrowser::OnControlMessage(ZelControl*, uint32_t code, intptr_t arg) {
    Track(code, arg);
    // Lends the painter to the control; it stays a member of this object. m_blocks is empty until
    // Open has made the canvas.
    if (code == EVT_GET_BLOCK && arg && m_blocks) reinterpret_cast<BlockRequest*>(arg)->painter = &*m_blocks;
    m_log << NotificationText::Line(code, arg, m_settings) << "\n";
    return 0;
}
