#include "host/HostBrowser.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "core/host/PlugInControl.h"
#include "core/host/EventCodes.h"
#include "core/host/PageRequest.h"
#include "core/host/ServiceKeys.h"
#include "core/host/ZelEngine.h"
#include "host/HostPackage.h"
#include "host/HostText.h"
#include "host/ProgramPath.h"
#include "core/host/TransportEvent.h"
#include "vekstdui/VekKIVEngine.h"
#include "vekstdui/VekUCMessages.h"
#include "vekstdui/VekUCNodeDump.h"
#include "zelcore/ZelCanvas.h"
#include "zelcore/ZelPngWriter.h"
#include "zelcore/ZelStrings.h"

namespace {
std::string QuoteOrNull(intptr_t arg) {
    return arg ? HostText::Quote(*reinterpret_cast<const ZelString*>(arg)) : "null";
}
}  // namespace

HostBrowser::HostBrowser(std::ostream& log, const HostScript::Settings& settings) : m_log(log), m_settings(settings) {}

HostBrowser::~HostBrowser() { Close(); }

bool HostBrowser::Open(ZelEngine& engine, int32_t width, int32_t height, bool fixedFont, std::string& error) {
    HostPackage* package = HostPackage::Create(fixedFont, error);
    if (!package) return false;
    m_control = static_cast<PlugInControl*>(engine.QueryObject(&SVC_BROWSER_CONTROL));
    if (!m_control) {
        package->Release();
        error = "the plug-in gave no browser control";
        return false;
    }
    m_canvas = ZelCanvas::Create();
    m_canvas->Reset(width, height, 32);
    m_control->SetMessageSink(this);
    m_control->Init(&engine, nullptr, 0, m_canvas, ZelPoint(0, 0), ZelPoint(width, height));
    m_control->GetUiEngine()->AddPackage(package);
    package->Release();
    return true;
}

void HostBrowser::Close() {
    if (m_control) m_control->Release();
    m_control = nullptr;
    if (m_canvas) m_canvas->Release();
    m_canvas = nullptr;
}

bool HostBrowser::Navigate(const std::string& page, const std::string& folder, std::string& error) {
    std::string url;
    if (!ProgramPath::PageUrl(page, folder, url)) {
        error = "cannot name the page " + page;
        return false;
    }
    m_control->Navigate(HostText::ToZel(url), 0, ZelString(), ZelString(), nullptr, 0);
    return true;
}

bool HostBrowser::Wait() {
    auto start = std::chrono::steady_clock::now();
    for (int32_t ticks = 1;; ++ticks) {
        m_control->Update(0);
        if (m_control->GetLoadState() != PlugInControl::kLoading) return true;
        auto waited = std::chrono::steady_clock::now() - start;
        if (ticks >= kMaxTicks || waited > std::chrono::milliseconds(kMaxWaitMs)) {
            m_log << "wait: still loading after " << ticks << " ticks\n";
            return false;
        }
        if (ticks >= kQuickTicks) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void HostBrowser::Key(int32_t key) {
    m_control->HandleMsg(MSG_KEY_DOWN, key);
    m_control->HandleMsg(MSG_KEY_UP, key);
}

bool HostBrowser::Run(const HostScript::Command& command, const std::string& folder, std::string& error) {
    const std::string& verb = command.verb;
    const std::string& argument = command.argument;
    if (verb == "key") {
        if (argument == "next") m_control->HandleMsg(MSG_KEY_PRESS, KEY_NEXT);
        else Key(argument == "up" ? KEY_UP : argument == "down" ? KEY_DOWN : KEY_SELECT);
    } else if (verb == "pen") {
        int x = 0, y = 0;
        HostScript::ParsePoint(argument, x, y);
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
    } else if (verb == "png") {
        return WritePng(argument, error);
    } else if (verb == "dump") {
        m_log << DumpLayout();
    }
    return true;
}

void HostBrowser::Paint() {
    m_canvas->FillRect(0, 0, m_canvas->GetWidth() - 1, m_canvas->GetHeight() - 1, m_canvas->GetRealColor(0xFFFFFF));
    m_control->Paint();
}

bool HostBrowser::WritePng(const std::string& path, std::string& error) {
    Paint();
    if (ZelPngWriter::Write(m_canvas, path.c_str()) != 0) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

std::string HostBrowser::DumpLayout() {
    VekKIVEngine* engine = m_control->GetUiEngine();
    return VekUCNodeDump::Tree(engine ? engine->GetTopForm() : nullptr);
}

std::string HostBrowser::Describe(uint32_t code, intptr_t arg) {
    switch (code) {
        case EVT_NAVIGATE_START:
        case EVT_NAVIGATE_REQUEST:
            return arg ? HostText::Quote(reinterpret_cast<const PageRequest*>(arg)->url) : "null";
        case EVT_PAGE_TEXT: {
            const auto& text = *reinterpret_cast<const ZelString*>(arg);
            bool cut = text.GetLength() > kTextShown;
            std::string out = std::to_string(text.GetLength());
            out.append(" ").append(HostText::Quote(cut ? text.Left(kTextShown) : text));
            if (cut) out.append("...");
            return out;
        }
        case EVT_NETWORK_ERROR:
        case EVT_PAGE_ERROR: {
            const std::string& page = code == EVT_NETWORK_ERROR ? m_settings.networkErrorPage : m_settings.pageErrorPage;
            if (!page.empty()) *reinterpret_cast<ZelString*>(arg) = HostText::ToZel(page);
            return QuoteOrNull(arg);
        }
        case EVT_GET_VARIABLE: {
            auto* list = reinterpret_cast<ZelStrings*>(arg);
            std::string out = HostText::Quote(*list->GetAt(0));
            if (list->GetCount() != 1) return out.append(" (no variable)");
            auto v = m_settings.variables.find(HostText::ToUtf8(*list->GetAt(0)));
            if (v == m_settings.variables.end()) return out.append(" unanswered");
            list->Add(HostText::ToZel(v->second));
            return out.append(" = ").append(HostText::Quote(v->second));
        }
        case EVT_NET_EVENT: {
            char hex[16];
            std::snprintf(hex, sizeof hex, "0x%x", unsigned(reinterpret_cast<const TransportEvent*>(arg)->code));
            return hex;
        }
        case EVT_META: {
            const auto* pair = reinterpret_cast<const ZelStrings*>(arg);
            if (!pair) return "null";
            std::string out;
            for (int32_t i = 0; i < pair->GetCount(); ++i) {
                if (i) out.append(" ");
                out.append(HostText::Quote(*pair->GetAt(i)));
            }
            return out;
        }
        case EVT_COMMAND:
        case EVT_NAVIGATE_URL:
        case EVT_REDIRECT:
        case EVT_FOCUS_IN:
        case EVT_FOCUS_OUT:
        case EVT_CHANGE:
        case EVT_DOWNLOAD_DONE:
            return QuoteOrNull(arg);
        case EVT_GET_IMAGE:
        case EVT_GET_BLOCK:
            return "(left unanswered)";
        default:
            return std::to_string(arg);
    }
}

intptr_t HostBrowser::OnControlMessage(ZelControl*, uint32_t code, intptr_t arg) {
    const char* name = EventCodeName(code);
    char unknown[16];
    if (!name) {
        std::snprintf(unknown, sizeof unknown, "0x%08x", unsigned(code));
        name = unknown;
    }
    m_log << name << " " << Describe(code, arg) << "\n";
    return 0;
}
