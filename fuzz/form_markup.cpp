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

#include "core/host/HostUi.h"
#include "document/Element.h"
#include "document/PageContext.h"
#include "fuzz/FuzzMarkup.h"
#include "fuzz/FuzzPage.h"
#include "vekstdui/VekUCMessages.h"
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

struct World : FuzzPage {
    World() {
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
    ByteDialogs dialogs;
};

// The bytes as markup: each byte picks a piece, some take the next bytes
// as names, values or numbers.
class FormMarkup : public FuzzMarkup {
public:
    using FuzzMarkup::FuzzMarkup;

private:
    // Few names, so that radio groups and fields share them.
    std::string Name() {
        static const char* const kNames[] = {"a", "b", "c", "", "a b", "$a"};
        return kNames[Next() % 6];
    }
    std::string Value() {
        static const char* const kValues[] = {"x", "", "checked", "\"q&r\"", "&#x20ac;", "a%20b", "[%=v%]", "$a"};
        return kValues[Next() % 8];
    }
    // Odd small numbers as percentages.
    std::string Number() {
        int n = Next();
        return NumberOf(n) + (n < 240 && (n & 1) ? "%" : "");
    }
    void Piece(uint8_t byte, std::string& out) override {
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
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static World* world = new World();
    world->dialogs.data = data;
    world->dialogs.size = size;
    world->dialogs.at = 0;
    PageContext context;
    world->Prepare(context, u"http://h/d/p.html");
    Element* root = world->Build(FormMarkup(data, size).Build("<html><body>", "</body></html>"), context);
    if (!root) return 0;
    world->WorkView(root, 120, 12, true, false);
    root->Release();
    return 0;
}
