/*
 * Turns one notification into a log line and, for error pages and variables, also writes the
 * scripted answer into the object that arg points to. Line puts the name or hex number in front;
 * Argument reads arg as the type that belongs to the code, so a code paired with another object
 * would be read as the wrong type. Since answering happens while the text is built, a notification
 * goes through here once: a second pass over an answered variable request finds two entries and
 * reports no variable.
 */
#include "host/NotificationText.h"

#include <cstdio>

#include "core/host/BlockPainter.h"
#include "core/host/EventCodes.h"
#include "core/host/PageRequest.h"
#include "core/host/TransportEvent.h"
#include "host/HostText.h"
#include "zelcore/ZelStrings.h"

namespace {
std::string QuoteOrNull(intptr_t arg) {
    return arg ? HostText::Quote(*reinterpret_cast<const ZelString*>(arg)) : "null";
}
}  // namespace

std::string NotificationText::Line(uint32_t code, intptr_t arg, const HostScript::Settings& answers) {
    const char* name = EventCodeName(code);
    // Declared outside the if because name may point into it until the line is built.
    char unknown[16];
    if (!name) {
        std::snprintf(unknown, sizeof unknown, "0x%08x", unsigned(code));
        name = unknown;
    }
    return std::string(name) + " " + Argument(code, arg, answers);
}

std::string NotificationText::Argument(uint32_t code, intptr_t arg, const HostScript::Settings& answers) {
    switch (code) {
        case EVT_NAVIGATE_START:
        case EVT_NAVIGATE_REQUEST:
            return arg ? HostText::Quote(reinterpret_cast<const PageRequest*>(arg)->url) : "null";
        case EVT_PAGE_TEXT: {
            const auto& text = *reinterpret_cast<const ZelString*>(arg);
            // The number printed is the full length: a text of 75 characters gives 75, its first
            // 60 quoted and "...", while one of exactly 60 is shown whole.
            bool cut = text.GetLength() > kTextShown;
            std::string out = std::to_string(text.GetLength());
            out.append(" ").append(HostText::Quote(cut ? text.Left(kTextShown) : text));
            if (cut) out.append("...");
            return out;
        }
        case EVT_NETWORK_ERROR:
        case EVT_PAGE_ERROR: {
            const std::string& page = code == EVT_NETWORK_ERROR ? answers.networkErrorPage : answers.pageErrorPage;
            // An empty setting leaves the text that came with the notification. The quote is taken
            // after the write, so the line shows the replaced text.
            if (!page.empty()) *reinterpret_cast<ZelString*>(arg) = HostText::ToZel(page);
            return QuoteOrNull(arg);
        }
        case EVT_GET_VARIABLE: {
            auto* list = reinterpret_cast<ZelStrings*>(arg);
            std::string out = HostText::Quote(*list->GetAt(0));
            // A request holds just the name; the answer is appended behind it as entry 1.
            if (list->GetCount() != 1) return out.append(" (no variable)");
            auto v = answers.variables.find(HostText::ToUtf8(*list->GetAt(0)));
            if (v == answers.variables.end()) return out.append(" unanswered");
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
            return "(left unanswered)";
        case EVT_GET_BLOCK:
            return arg ? "block " + std::to_string(reinterpret_cast<const BlockRequest*>(arg)->block) : "null";
        default:
            return std::to_string(arg);
    }
}
