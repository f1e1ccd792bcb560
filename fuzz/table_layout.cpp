// Builds table markup from the input, a byte at a time (tags with spans,
// widths, spacing and padding drawn from the bytes that follow, text and
// links inside and outside cells, nesting, end tags in any order), into a
// page view of bitmap-font labels; then lays it out in another width, works
// the focus, draws it and tears it down.
#include <cstddef>
#include <cstdint>
#include <string>

#include "document/Element.h"
#include "document/PageContext.h"
#include "fuzz/FuzzMarkup.h"
#include "fuzz/FuzzPage.h"

namespace {

class TableMarkup : public FuzzMarkup {
public:
    using FuzzMarkup::FuzzMarkup;

private:
    std::string Widths() {
        std::string list;
        int items = Next() % 12;
        for (int i = 0; i <= items; ++i) list += (i ? "," : "") + Number() + (Next() & 1 ? "%" : "");
        return list;
    }
    void Piece(uint8_t byte, std::string& out) override {
        switch (byte % 16) {
            case 0: out += "<table colwidth=\"" + Widths() + "\">"; break;
            case 1:
                out += "<table width=" + Number() + " cellspacing=" + Number() + " cellpadding=" + Number() +
                       " border=" + Number() + " bordercolor=#" + Number() + " colwidth=\"" + Widths() + "\">";
                break;
            case 2: out += "</table>"; break;
            case 3: out += "<tr>"; break;
            case 4: out += "</tr>"; break;
            case 5: out += "<td>"; break;
            case 6: out += "<td colspan=" + Number() + " rowspan=" + Number() + ">"; break;
            case 7:
                out += "<td height=" + Number() + " align=" + (Next() & 1 ? "center" : "right") +
                       " valign=" + (Next() & 1 ? "bottom" : "middle") + " bgcolor=#" + Number() + ">";
                break;
            case 8: out += "</td>"; break;
            case 9: out += "word "; break;
            case 10: out += "<a href=#x>link</a>"; break;
            case 11: out += "<p>para</p>"; break;
            case 12: out += "<h1>head</h1>"; break;
            case 13: out += "<pre>a\nb</pre>"; break;
            case 14: out += "<tr background=x.png><td background=y.png>"; break;
            default: out += std::string(1, char(byte)); break;
        }
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzPage* world = new FuzzPage();
    PageContext context;
    world->Prepare(context, u"http://h/d/p.html#x");
    Element* root = world->Build(TableMarkup(data, size).Build("<html><body>", "</body></html>"), context);
    if (!root) return 0;
    world->WorkView(root, int32_t(size % 200) + 20, 3, false, true);
    root->Release();
    return 0;
}
