// Builds table markup from the input, a byte at a time (tags with spans,
// widths, spacing and padding drawn from the bytes that follow, text and
// links inside and outside cells, nesting, end tags in any order), into a
// page view of bitmap-font labels; then lays it out in another width, works
// the focus, draws it and tears it down.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/BrowserPlugIn.h"
#include "core/UiMessageListener.h"
#include "document/PageBuilder.h"
#include "document/PageContext.h"
#include "support/UiWorld.h"
#include "tests/support/ProbeElements.h"
#include "vekstdui/VekKIVEngine.h"
#include "vekstdui/VekUCMessages.h"
#include "view/PageView.h"

namespace {

struct World {
    World() {
        ui.AddPageSkin();
        BrowserPlugIn::RegisterTagClasses(registry);
        host.registry = &registry;
    }
    UiWorld ui{120, 160};
    TagRegistry registry;
    ProbeEngine host;
};

class Handler : public UiMessageListener {
public:
    int32_t OnUiMessage(uint32_t, void*) override { return 0; }
};

// The bytes as markup: each byte picks a piece, some take the next byte as
// a number.
class TableMarkup {
public:
    TableMarkup(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    std::string Build() {
        std::string out = "<html><body>";
        while (m_at < m_size) Piece(m_data[m_at++], out);
        return out + "</body></html>";
    }

private:
    int Next() { return m_at < m_size ? m_data[m_at++] : 0; }
    // Small numbers mostly, now and then a huge or negative one.
    std::string Number() {
        int n = Next();
        if (n == 255) return "2147483647";
        if (n == 254) return "-2147483648";
        if (n >= 240) return "-" + std::to_string(n - 240);
        return std::to_string(n);
    }
    std::string Widths() {
        std::string list;
        int items = Next() % 12;
        for (int i = 0; i <= items; ++i) list += (i ? "," : "") + Number() + (Next() & 1 ? "%" : "");
        return list;
    }
    void Piece(uint8_t byte, std::string& out) {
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

    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static World* world = new World();
    std::string bytes = TableMarkup(data, size).Build();
    ZelString page;
    page.FromUtf8(bytes.data(), int32_t(bytes.size()));
    PageContext context;
    context.hostEngine = &world->host;
    context.uiEngine.Set(world->ui.engine);
    context.baseUrl = u"http://h/d/";
    context.request.url = u"http://h/d/p.html#x";
    Handler handler;
    Element* root = PageBuilder::Build(&world->registry, page, context, &handler);
    if (!root) return 0;
    if (auto* view = static_cast<PageView*>(root->GetNode())) {
        view->SetSize(ZelPoint(int32_t(size % 200) + 20, 160));
        view->Reflow();
        for (int32_t i = 0; i < 3; ++i) {
            view->SendMsg(MSG_KEY_PRESS, 9, 0);
            view->SendMsg(MSG_KEY_DOWN, KEY_DOWN, 0);
        }
        world->ui.engine->Render();
    }
    root->Release();
    return 0;
}
