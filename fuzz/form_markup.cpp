// Builds form markup from the input, a byte at a time (forms of every
// method and encoding, fields of every kind with names that collide, sizes,
// maxlengths, checks, selects with options, text areas, stray end tags),
// into a page view; then works the focus with the select key, so that
// boxes toggle, pickers and file choices are answered from the bytes and
// submit buttons submit, draws it and tears it down.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "core/BrowserPlugIn.h"
#include "core/UiMessageListener.h"
#include "core/host/HostUi.h"
#include "document/PageBuilder.h"
#include "document/PageContext.h"
#include "support/UiWorld.h"
#include "tests/support/ProbeElements.h"
#include "vekstdui/VekKIVEngine.h"
#include "vekstdui/VekUCMessages.h"
#include "view/PageView.h"
#include "zelcore/ZelString.h"

namespace {

// Dialogs answered from the input's own bytes: yes or no, a list index in
// or out of range, a file that exists, one that does not, or a cancel.
class ByteDialogs : public HostUi {
public:
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t at = 0;
    ZelString file;

    int32_t Request(int32_t, uint32_t code, void*, intptr_t arg4) override {
        int32_t byte = size ? data[at++ % size] : 0;
        if (code == MSG_REQ_OPEN_FILE) {
            if (byte % 3 == 0) return 0;
            *reinterpret_cast<ZelString*>(arg4) = byte % 3 == 1 ? file : ZelString(u"\\none\\such.txt");
            return 1;
        }
        if (code == MSG_REQ_LIST_PICKER) return byte % 8 - 2;
        return byte & 1;
    }
};

struct World {
    World() {
        ui.AddPageSkin();
        BrowserPlugIn::RegisterTagClasses(registry);
        host.registry = &registry;
        host.ui = &dialogs;
        // A small file to upload, in the program's form of its path; gone
        // when the fuzzer exits.
        static char path[] = "/tmp/vekfuzz-XXXXXX";
        int fd = mkstemp(path);
        if (fd < 0) abort();
        if (write(fd, "up\0load\r\n--", 11) != 11) abort();
        close(fd);
        atexit([] { unlink(path); });
        std::string program;
        for (const char* c = path; *c; ++c) program += *c == '/' ? '\\' : *c;
        dialogs.file = ZelString::FromUtf8String(program);
    }
    UiWorld ui{120, 160};
    TagRegistry registry;
    ByteDialogs dialogs;
    ProbeEngine host;
};

class Handler : public UiMessageListener {
public:
    int32_t OnUiMessage(uint32_t, void*) override { return 0; }
};

// The bytes as markup: each byte picks a piece, some take the next bytes
// as names, values or numbers.
class FormMarkup {
public:
    FormMarkup(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    std::string Build() {
        std::string out = "<html><body>";
        while (m_at < m_size) Piece(m_data[m_at++], out);
        return out + "</body></html>";
    }

private:
    int Next() { return m_at < m_size ? m_data[m_at++] : 0; }
    // Few names, so that radio groups and fields share them.
    std::string Name() {
        static const char* const kNames[] = {"a", "b", "c", "", "a b", "$a"};
        return kNames[Next() % 6];
    }
    std::string Value() {
        static const char* const kValues[] = {"x", "", "checked", "\"q&r\"", "&#x20ac;", "a%20b", "[%=v%]", "$a"};
        return kValues[Next() % 8];
    }
    std::string Number() {
        int n = Next();
        if (n == 255) return "2147483647";
        if (n == 254) return "-2147483648";
        if (n >= 240) return "-" + std::to_string(n - 240);
        return std::to_string(n) + (n & 1 ? "%" : "");
    }
    void Piece(uint8_t byte, std::string& out) {
        switch (byte % 16) {
            case 0: {
                static const char* const kForms[] = {
                    "<form action=s>", "<form action=\"s?k=1\">", "<form method=post action=s>",
                    "<form method=post enctype=multipart/form-data action=s>", "<form method=POST>",
                    "<form enctype=multipart/form-data>"};
                out += kForms[Next() % 6];
                break;
            }
            case 1: out += "</form>"; break;
            case 2:
                out += "<input type=text name=" + Name() + " value=" + Value() + " size=" + Number() +
                       " maxlength=" + Number() + " onchange=ch>t</input>";
                break;
            case 3:
                out += "<input type=password name=" + Name() + " value=" + Value() +
                       (Next() & 1 ? " attribute=shacode" : "") + "></input>";
                break;
            case 4:
                out += "<input type=checkbox name=" + Name() + " value=" + Value() + " check=" + Value() +
                       (Next() & 1 ? " checked" : " unchecked") + " onclick=k>box</input>";
                break;
            case 5:
                out += "<input type=radio name=" + Name() + " value=" + Value() + (Next() & 1 ? " checked" : "") +
                       ">r</input>";
                break;
            case 6: out += "<input type=hidden name=" + Name() + " value=" + Value() + "></input>"; break;
            case 7:
                out += "<input type=submit name=" + Name() + " value=" + Value() +
                       (Next() & 1 ? " enquiry=Sure?" : "") + "></input>";
                break;
            case 8: out += "<input type=reset name=" + Name() + " value=" + Value() + "></input>"; break;
            case 9:
                out += "<input type=button onclick=" + Value() + " href=" + Value() + " enquiry=" + Value() +
                       ">b</input>";
                break;
            case 10:
                out += "<input type=file name=" + Name() + " value=" + Value() + " size=" + Number() +
                       " filter=\"*.txt;;*\">Browse</input>";
                break;
            case 11: {
                out += "<select name=" + Name() + (Next() & 1 ? " value=" + Value() : "") + " width=" + Number() +
                       " onchange=c title=T>";
                for (int i = Next() % 5; i > 0; --i)
                    out += "<option" + (Next() & 1 ? " value=" + Value() : "") + (Next() & 1 ? " checked" : "") +
                           ">o&amp; p</option>";
                out += Next() & 1 ? "</select>" : "";
                break;
            }
            case 12:
                out += "<textarea name=" + Name() + (Next() & 1 ? " value=" + Value() : "") + " linenum=" + Number() +
                       " maxlength=" + Number() + ">one\ntwo&lt;</textarea>";
                break;
            case 13: out += "</input>"; break;
            case 14: out += "<p>word <a href=#a>link</a></p>"; break;
            default: out += std::string(1, char(byte)); break;
        }
    }

    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static World* world = new World();
    world->dialogs.data = data;
    world->dialogs.size = size;
    world->dialogs.at = 0;
    std::string bytes = FormMarkup(data, size).Build();
    ZelString page;
    page.FromUtf8(bytes.data(), int32_t(bytes.size()));
    PageContext context;
    context.hostEngine = &world->host;
    context.uiEngine.Set(world->ui.engine);
    context.baseUrl = u"http://h/d/";
    context.request.url = u"http://h/d/p.html";
    Handler handler;
    Element* root = PageBuilder::Build(&world->registry, page, context, &handler);
    if (!root) return 0;
    if (auto* view = static_cast<PageView*>(root->GetNode())) {
        view->SetSize(ZelPoint(120, 160));
        view->Reflow();
        for (int32_t i = 0; i < 12; ++i) {
            view->SendMsg(MSG_KEY_PRESS, 9, 0);
            view->SendMsg(MSG_KEY_DOWN, KEY_SELECT, 0);
            view->SendMsg(MSG_KEY_UP, KEY_SELECT, 0);
        }
        world->ui.engine->Render();
    }
    root->Release();
    return 0;
}
