#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "DocumentFixtures.h"
#include "core/PageOwner.h"
#include "support/UiWorld.h"

class PageView;
class TextLabel;

// The control's side as a page sees it: style bits, placement, and the
// navigations that elements ask for (recorded).
class RecordingOwner : public PageOwner {
public:
    int32_t style = 0;
    ZelPoint pos{0, 0};
    ZelPoint size{120, 200};
    std::vector<std::string> calls;

    int32_t GetStyle() override { return style; }
    void GetPlacement(ZelPoint& p, ZelPoint& s) override {
        p = pos;
        s = size;
    }
    int32_t Back() override { return Call("back"); }
    int32_t GoHome() override { return Call("home"); }
    int32_t Refresh() override { return Call("refresh"); }
    int32_t Navigate(const ZelString& url, int32_t, const ZelString&, const ZelString&, const uint8_t*, int32_t) override {
        return Call("navigate " + ToUtf8(url));
    }

private:
    int32_t Call(const std::string& what) {
        calls.push_back(what);
        return 0;
    }
};

// Puts a block row into the page whose block takes nothing, as a table does
// outside its cells, and parses its content into it.
class RefusingBlockProbe : public ContainerProbe {
public:
    static Element* Create() { return new RefusingBlockProbe(); }
    int32_t ParseTag(const Markup& markup) override;
};

// A UI world with the page skin and the three text frames (8011 to 8013, the
// bitmap font: 6 px a character, lines 16 high), the plug-in's tag classes
// with probes for input, refuse and span where no class has
// landed, and a page context on them.
class PageWorld {
public:
    explicit PageWorld(int32_t bitsPerPixel = 32);
    ~PageWorld();
    PageWorld(const PageWorld&) = delete;
    PageWorld& operator=(const PageWorld&) = delete;

    // Builds the document from the page text as the control does; the view.
    PageView* Load(const std::string& markup, const std::string& url = "http://h/p.html");
    // The node tree of the view.
    std::string Layout() const;
    // The labels of the view, in tree order.
    std::vector<TextLabel*> Labels() const;
    Element* Find(const std::string& name);

    UiWorld ui;
    TagRegistry registry;
    ProbeEngine host;
    PageContext page;
    RecordingOwner owner;
    RecordingListener listener;
    Element* root = nullptr;
    PageView* view = nullptr;
};
