// The view gives a pen press or release only to the rows that can act on
// it. These tests tap every node of real pages through the view and, on a
// second copy of each page, through the walk over every row that the view
// used to make, and compare what the pages did.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "PageWorld.h"
#include "vekstdui/VekUCMessages.h"
#include "view/PageView.h"

namespace fs = std::filesystem;

namespace {

// Pages with every kind of node: the golden layouts and a page of links,
// form fields, a table of links and a download.
std::vector<std::string> Pages() {
    std::vector<std::string> pages;
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(__FILE__).parent_path() / "../layout/pages")) {
        if (entry.path().extension() != ".html") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        pages.push_back(text.str());
    }
    std::string mixed = "<html><body><p>a <a href=one.html>first link</a> then text</p>"
                        "<form action=s><input type=text name=t value=v></input>"
                        "<input type=checkbox name=c value=on></input><input type=radio name=r value=1></input>"
                        "<input type=submit name=go value=Go></input><select name=s><option>x</option></select>"
                        "<textarea name=ta>words</textarea></form>"
                        "<table><tr><td><a href=cell.html>in a cell</a></td><td>plain</td></tr></table>";
    for (int i = 0; i < 30; ++i) mixed += "<a href=l" + std::to_string(i) + ".html>link " + std::to_string(i) + "</a> ";
    pages.push_back(mixed + "<downurl href=f.bin>get</downurl></body></html>");
    return pages;
}

// What the pen did to a page: its events, navigations, scroll and focus.
std::string Record(PageWorld& w) {
    std::string out;
    for (const RecordingListener::Event& e : w.listener.events) {
        out += std::to_string(e.code);
        for (const std::string& item : e.items) out += " " + item;
        out += "\n";
    }
    for (const std::string& call : w.owner.calls) out += call + "\n";
    ZelPoint scroll;
    w.view->GetScrollPos(&scroll);
    return out + "scrolled to " + std::to_string(scroll.y) + ", focus " + std::to_string(w.view->GetFocusIndex()) + "\n";
}

// The old delivery: the view's bars, then, inside the client area, the
// view and every row in turn until one answers.
int32_t SendToEveryRow(PageView* view, uint32_t msg, intptr_t point) {
    int32_t r = view->ScrollBox::HandleMsg(msg, point, 0);
    if (r != 0) return r;
    return view->ScrollBox::InClient(ZelPoint(PenX(point), PenY(point))) ? view->VekUCNode::SendMsg(msg, point, 0) : 0;
}

// The centres of every node of the view on the screen.
std::vector<intptr_t> NodeCentres(VekUCNode* root) {
    std::vector<intptr_t> points;
    auto visit = [&points](auto& self, VekUCNode* node) -> void {
        for (VekUCNode* child = node->GetFirstChild(); child; child = child->GetNext()) {
            ZelPoint p(child->GetSize().x / 2, child->GetSize().y / 2);
            child->ClientToScreen(&p);
            if (p.x >= 0 && p.y >= 0 && p.x < 0x8000 && p.y < 0x8000) points.push_back(PackPoint(p.x, p.y));
            self(self, child);
        }
    };
    visit(visit, root);
    return points;
}

}  // namespace

TEST(PenDelivery, EveryNodeOfEveryPageActsAsWhenEveryRowSawThePen) {
    int pagesThatActed = 0;
    for (const std::string& markup : Pages()) {
        for (bool scrolled : {false, true}) {
            PageWorld now, before;
            PageView* view = now.Load(markup);
            PageView* reference = before.Load(markup);
            if (!view || !reference) continue;
            if (scrolled) {
                ZelPoint content;
                view->GetContentSize(&content);
                view->OnCommand(0, content.y / 2, 0);
                reference->OnCommand(0, content.y / 2, 0);
            }
            now.listener.events.clear();
            before.listener.events.clear();
            std::vector<intptr_t> points = NodeCentres(view);
            auto both = [&](uint32_t msg, intptr_t point) {
                int32_t r = view->SendMsg(msg, point, 0);
                EXPECT_EQ(r, SendToEveryRow(reference, msg, point)) << markup << " at " << PenX(point) << "," << PenY(point);
            };
            for (size_t i = 0; i < points.size(); ++i) {
                // A tap, a press released on another node, and a release
                // with no press before it.
                const intptr_t other = points[(i + points.size() / 2) % points.size()];
                for (auto [msg, point] : {std::pair{MSG_PEN_DOWN, points[i]}, {MSG_PEN_UP, points[i]},
                                          {MSG_PEN_DOWN, points[i]}, {MSG_PEN_UP, other}, {MSG_PEN_UP, points[i]}})
                    both(msg, point);
                // The select key held on the focused entry while the pen is
                // released elsewhere.
                for (PageView* v : {view, reference}) v->SendMsg(MSG_KEY_DOWN, KEY_SELECT, 0);
                both(MSG_PEN_UP, points[i]);
                for (PageView* v : {view, reference}) v->SendMsg(MSG_KEY_UP, KEY_SELECT, 0);
                ASSERT_EQ(Record(now), Record(before)) << markup << (scrolled ? " scrolled" : "") << " node " << i;
            }
            if (!now.owner.calls.empty() || !now.listener.events.empty()) ++pagesThatActed;
        }
    }
    EXPECT_GT(pagesThatActed, 0);
}
