/*
 * Tests pictures in built pages: sizes from markup, the placeholder and failure pictures, host
 * images, links, table backgrounds, rules and loading over HTTP. ImagePage sets up a UI engine,
 * tag registry, host, network manager and temporary folders, and PageBuilder turns markup into
 * elements with nodes. Nothing loads until the manager is ticked, so a test chooses how far
 * loading gets by the number of ticks. Tests then find a panel by its element's name and look at
 * its size and at the picture inside its UrlImage. HTTP answers come from a scripted transport or,
 * in the last test, from a real nginx.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "ImageFixtures.h"
#include "core/BrowserPlugIn.h"
#include "core/UiMessageListener.h"
#include "core/host/EventCodes.h"
#include "core/host/ImageRequest.h"
#include "document/Element.h"
#include "document/PageBuilder.h"
#include "document/PageContext.h"
#include "document/TagRegistry.h"
#include "net/NetManager.h"
#include "support/FixedOwner.h"
#include "host/CurlHttpTransport.h"
#include "support/NginxServer.h"
#include "support/PictureBuilder.h"
#include "support/ScriptedTransport.h"
#include "support/TempFolder.h"
#include "support/TestSupport.h"
#include "support/UiWorld.h"
#include "vekstdui/VekKIVEngine.h"
#include "vekstdui/VekUCMessages.h"
#include "vekstdui/VekUCPanel.h"
#include "view/PageView.h"
#include "view/TableCell.h"
#include "view/TableRow.h"
#include "zelcore/ZelANKImage.h"
#include "zelcore/ZelRLEImage.h"

namespace {

constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF;

// Answers EVT_GET_IMAGE for number 3 with its picture; counts navigations.
class ImageHandler : public UiMessageListener {
public:
    // The request gets a bare pointer from this reference, so the handler keeps the picture alive
    // while pages use it.
    ZelRef<ZelImage> third = ZelRef<ZelImage>::Adopt(UiWorld::SolidImage(7, 5, kBlue));
    int navigations = 0;
    int32_t OnUiMessage(uint32_t code, void* arg) override {
        if (code == EVT_NAVIGATE_URL) ++navigations;
        // What arg points to depends on the code, so the code is compared before the cast.
        if (code == EVT_GET_IMAGE && static_cast<ImageRequest*>(arg)->id == 3)
            static_cast<ImageRequest*>(arg)->image = third.Get();
        return 0;
    }
};

// A page on the plug-in's tag classes, with a manager
// that serves local files, the codec and URL images, and a folder of
// built-in pictures.
class ImagePage {
public:
    explicit ImagePage(int32_t bits = 32, bool builtIns = true) : ui(240, 320, bits) {
        ui.AddPageSkin();
        BrowserPlugIn::RegisterTagClasses(registry);
        // The registry is filled and the manager started before any page is built, because
        // PageBuilder takes both.
        host.registry = &registry;
        if (builtIns) {
            // 16 x 16 and 12 x 12: which one shows tells them apart.
            pictures.Write("stddlimg.ark", AnimationStream(16, 16, 0, {100}, {SolidRle(16, 16, 0x001F)}));
            pictures.Write("stddlfail.rle", SolidRle(12, 12, 0xF800));
        }
        host.imageFolder = pictures.Path() + u"\\";
        page.manager = ZelRef<NetManager>::Adopt(NetManager::Create(&host));
        page.manager->Init();
        page.hostEngine = &host;
        page.uiEngine.Set(ui.engine);
        page.owner = &owner;
        page.baseUrl = u"http://h/";
        page.request.url = u"http://h/p.html";
    }
    ~ImagePage() {
        // The elements go here, while the manager, host and engine they use are still alive;
        // members are destroyed after this body. A test that releases root itself must set it to
        // null.
        if (root) root->Release();
    }

    // Builds the page (src="@NAME" names a file of the page's folder) and
    // serves its pictures.
    void Load(std::string markup) {
        // The search starts from the front again after each replacement and ends when no '@' is
        // left, so markup cannot contain one for itself.
        for (size_t at; (at = markup.find('@')) != std::string::npos;)
            markup.replace(at, 1, "file\\" + ToUtf8(files.Path()) + "\\");
        root = PageBuilder::Build(&registry, Z(markup), page, &handler);
        view = root ? static_cast<PageView*>(root->GetNode()) : nullptr;
        // Twenty ticks are enough for local files and for the fall back to the failure picture. A
        // test that wants an earlier state builds the page itself and ticks by hand.
        for (int i = 0; i < 20; ++i) page.manager->Tick();
    }
    VekUCPanel* Panel(const char16_t* name = u"i") {
        Element* e = root->FindFirstByName(name);
        // The cast is unchecked, so the name must belong to an element whose node is a panel.
        return e ? static_cast<VekUCPanel*>(e->GetNode()) : nullptr;
    }
    // The name must exist on the page, since a null panel is not handled here or in Shown.
    ZelPoint PanelSize(const char16_t* name = u"i") { return Panel(name)->GetSize(); }
    // The picture the image shows, or null.
    ZelImage* Shown(const char16_t* name = u"i") {
        // A picture supplied by the host sits in the panel directly and not in a UrlImage, so it
        // gives null here as well.
        auto* image = dynamic_cast<UrlImage*>(Panel(name)->GetGrpObject());
        return image ? image->GetInnerImage() : nullptr;
    }

    UiWorld ui;
    TagRegistry registry;
    PictureHost host;
    TempFolder files, pictures;
    FixedOwner owner{240, 320};
    ImageHandler handler;
    PageContext page;
    Element* root = nullptr;
    PageView* view = nullptr;
};

// Four times as wide as high, so one side given in markup shows at once whether the other was
// scaled to match.
const std::string kWide = PictureBuilder::Bmp(PictureBuilder::Quarters(200, 50, kRed, kGreen, kBlue, kWhite), 24);

// The first node of type T under node, in tree order.
template <class T>
T* FindNode(VekUCNode* node) {
    // The node itself is not tested, only what lies below it. A child comes before its own
    // children and those before its next sibling, and a null node finds nothing.
    for (VekUCNode* c = node ? node->GetFirstChild() : nullptr; c; c = c->GetNext()) {
        if (auto* found = dynamic_cast<T*>(c)) return found;
        if (T* found = FindNode<T>(c)) return found;
    }
    return nullptr;
}

// The picture a table node's background shows, or null.
template <class T>
ZelImage* BackgroundShown(VekUCNode* view) {
    // Null can mean no such node, a background that is no UrlImage, or one without a decoded
    // picture yet.
    T* node = FindNode<T>(view);
    auto* image = node ? dynamic_cast<UrlImage*>(node->GetBackgroundImage()) : nullptr;
    return image ? image->GetInnerImage() : nullptr;
}

}  // namespace

TEST(ImageElement, SizesFromMarkupAndThePicture) {
    // (attributes, panel size) for a 200 x 50 picture; the picture is decoded
    // at the panel's size.
    const struct {
        // One side given alone scales the other: width 100 makes 50 * 100 / 200 = 25. Both given
        // may distort, as 150 x 10 does. Empty, zero and negative values count as absent. Values
        // far too large fall back to the natural size, and take a valid height=1 with them.
        const char* attributes;
        ZelPoint size;
    } cases[] = {
        {"", {200, 50}},
        {"width=100", {100, 25}},
        {"height=25", {100, 25}},
        {"width=50 height=40", {50, 40}},
        {"width=\"100\" height=\"\"", {100, 25}},
        {"width=-5", {200, 50}},
        {"width=0 height=0", {200, 50}},
        {"width=100000 height=100000", {200, 50}},
        {"width=2000000000 height=1", {200, 50}},
        {"height=2000000000", {200, 50}},
        {"width=150 height=10", {150, 10}},
    };
    for (const auto& c : cases) {
        ImagePage p;
        p.files.Write("w.bmp", kWide);
        p.Load(std::string("<html><body><img name=i src=@w.bmp ") + c.attributes + "></body></html>");
        EXPECT_EQ(p.PanelSize(), c.size) << c.attributes;
        ASSERT_NE(p.Shown(), nullptr) << c.attributes;
        EXPECT_EQ(ZelPoint(p.Shown()->GetWidth(), p.Shown()->GetHeight()), c.size) << c.attributes;
    }
}

TEST(ImageElement, InACellThePictureShrinksToTheCellButNeverGrows) {
    // The 400-wide picture must shrink to the 200 column and the 100-wide one must stay as it is.
    for (int32_t naturalWidth : {400, 100}) {
        ImagePage p;
        p.files.Write("c.bmp", PictureBuilder::Bmp(PictureBuilder::Gradient(naturalWidth, 100), 24));
        p.Load("<html><body><table colwidth=\"200\"><tr><td><img name=i src=@c.bmp></td></tr></table></body></html>");
        ZelPoint size = p.PanelSize();
        if (naturalWidth == 100) {
            EXPECT_EQ(size, ZelPoint(100, 100));
        } else {
            // The exact width depends on what the cell takes for itself, so it is only bounded;
            // the height must follow it at the picture's ratio, in whole pixels.
            EXPECT_LT(size.x, 400);
            EXPECT_GT(size.x, 100);
            EXPECT_EQ(size.y, 100 * size.x / 400);
        }
    }
}

TEST(ImageElement, FailedPicturesGiveWayToTheFailurePictureOnce) {
    // (canvas depth, built-in pictures there, src) -> the picture shown at the end.
    enum Shows { kNothing, kPicture, kFailure };
    const struct {
        const char* what;
        int32_t bits;
        bool builtIns;
        const char* src;
        Shows shows;
    } cases[] = {
        {"a local picture", 32, true, "@w.bmp", kPicture},
        {"a missing local picture", 32, true, "@none.bmp", kFailure},
        {"a local file that is no picture", 32, true, "@junk.gif", kFailure},
        {"a name no format has", 32, true, "@w.png", kFailure},
        // Placeholder, then the real picture (no HTTP here: it fails), then
        // the failure picture.
        {"an http picture", 32, true, "http://h/p.jpg", kFailure},
        {"an HTTP picture", 32, true, "HTTP://H/P.JPG", kFailure},
        {"on an 8-bit canvas", 8, true, "@none.bmp", kNothing},
        {"an http picture on an 8-bit canvas", 8, true, "http://h/p.jpg", kNothing},
        // Placeholder fails, the real one at once, then the failure picture
        // fails too: it ends there.
        {"without built-in pictures", 32, false, "http://h/p.jpg", kNothing},
    };
    for (const auto& c : cases) {
        ImagePage p(c.bits, c.builtIns);
        p.files.Write("w.bmp", kWide);
        // The same valid bitmap bytes under a .png name show that the name decides the format,
        // while junk.gif has a good name and bad contents.
        p.files.Write("w.png", kWide);
        p.files.Write("junk.gif", "<html>no</html>");
        p.Load(std::string("<html><body><img name=i src=") + c.src + "></body></html>");
        ZelImage* shown = p.Shown();
        switch (c.shows) {
            case kNothing: EXPECT_EQ(shown, nullptr) << c.what; break;
            case kPicture: EXPECT_EQ(p.PanelSize(), ZelPoint(200, 50)) << c.what; break;
            case kFailure:
                // The type and the 12 x 12 size together rule out the placeholder, which is a 16 x
                // 16 animation.
                EXPECT_NE(dynamic_cast<ZelRLEImage*>(shown), nullptr) << c.what;
                EXPECT_EQ(p.PanelSize(), ZelPoint(12, 12)) << c.what;
                break;
        }
    }
}

TEST(ImageElement, TheHttpPlaceholderShowsWhileThePictureLoads) {
    ImagePage p;
    // Load is not used because its twenty ticks would go past the placeholder to the failure
    // picture.
    p.root = PageBuilder::Build(&p.registry, Z("<html><body><img name=i src=http://h/p.jpg></body></html>"), p.page,
                                &p.handler);
    p.page.manager->Tick();  // the placeholder's file, then the real request is queued
    EXPECT_NE(dynamic_cast<ZelANKImage*>(p.Shown()), nullptr);
    EXPECT_EQ(p.PanelSize(), ZelPoint(16, 16));
    // A source of exactly 7 characters is no http source.
    ImagePage q;
    q.root = PageBuilder::Build(&q.registry, Z("<html><body><img name=i src=\"http://\" ></body></html>"), q.page,
                                &q.handler);
    q.page.manager->Tick();
    // The cast gives null both for no picture and for one of another kind; either way no
    // placeholder was shown.
    EXPECT_EQ(dynamic_cast<ZelANKImage*>(q.Shown()), nullptr);
}

TEST(ImageElement, HostImagesByNumberAndImagesInLinks) {
    ImagePage p;
    p.files.Write("w.bmp", kWide);
    p.Load("<html><body><img name=h id=3><img name=n id=4>"
           "<a href=x><img name=l src=@w.bmp></a><a href=y><p><img name=deep src=@w.bmp></p></a>"
           "<a href=z>text<img name=second src=@w.bmp></a></body></html>");
    // The panel must hold the very object the handler supplied, not a copy.
    EXPECT_EQ(p.Panel(u"h")->GetGrpObject(), p.handler.third.Get());
    EXPECT_EQ(p.PanelSize(u"h"), ZelPoint(7, 5));
    EXPECT_EQ(p.Panel(u"n")->GetGrpObject(), nullptr);
    // The handler leaves number 4 unanswered, so the panel stays without a picture and takes no
    // room.
    EXPECT_EQ(p.PanelSize(u"n"), ZelPoint(0, 0));
    // An image directly inside a link is a focus entry; as the link's first
    // child it reports its presses to the link.
    ASSERT_EQ(p.view->GetFocusCount(), 3);  // the first image, the third link's text and its image
    // The image named deep is missing from the count because a paragraph stands between it and its
    // link.
    p.view->SetFocusIndex(0);
    EXPECT_EQ(p.view->GetFocusedElement(), static_cast<ElementInterface*>(p.root->FindFirstByName(u"l")));
    // Both images get a full press, down and up, but one navigation is expected: the second one
    // follows text and is not its link's first child.
    for (const char16_t* name : {u"l", u"second"}) {
        p.Panel(name)->HandleMsg(MSG_KEY_DOWN, KEY_SELECT, 0);
        p.Panel(name)->HandleMsg(MSG_KEY_UP, KEY_SELECT, 0);
    }
    EXPECT_EQ(p.handler.navigations, 1);
}

TEST(ImageElement, StoppingCancelsAndFreeingLeavesThePanelsImageQuiet) {
    ImagePage p;
    p.files.Write("w.bmp", kWide);
    p.root = PageBuilder::Build(&p.registry, Z("<html><body><img name=i src=@w.bmp></body></html>"), p.page,
                                &p.handler);
    // The stop comes before the first tick, so the file has not been read yet and the later ticks
    // must not bring it in.
    p.root->Broadcast(EVT_STOP, nullptr);
    for (int i = 0; i < 5; ++i) p.page.manager->Tick();
    EXPECT_EQ(p.Shown(), nullptr);
    // The panel keeps the image after the page's elements are gone.
    ZelRef<VekUCPanel> panel(p.Panel());
    p.root->Release();
    // Without this the destructor would release the page a second time.
    p.root = nullptr;
    auto* image = dynamic_cast<UrlImage*>(panel->GetGrpObject());
    ASSERT_NE(image, nullptr);
    FakeStream stream(kWide);
    // These calls check no result; the test passes if the image gets through a whole load, an
    // error and a cancel with its page gone.
    image->OnStreamOpen(&stream, 0, 0);
    image->OnStreamEvent(STREAM_ERROR, 0, 0);  // nobody to tell, no manager to ask
    image->Cancel();
}

// A row's picture over HTTP, its URL resolved against the page, and a
// cell's local one: both arrive, unless the page stops first; freed
// elements leave the node's image without a manager.
TEST(ImageElement, TableBackgroundsLoadUntilThePageStops) {
    // Both runs build the same page, so the stop alone accounts for the missing pictures.
    for (bool stop : {false, true}) {
        ImagePage p;
        p.ui.engine->ResetEngine(&p.host, 0, 0);  // the nodes ask it for their pictures
        p.files.Write("c.bmp", kWide);
        std::vector<std::string> asked;
        ScriptedServer server([&](ScriptedTransport& t) {
            asked.push_back(ToUtf8(t.url));
            ScriptedTransport::Response r;
            r.body = PictureBuilder::Bmp(PictureBuilder::Quarters(8, 4, kRed, kGreen, kBlue, kWhite), 24);
            r.pieces = 2;
            t.Answer(r);
        });
        // The cast to HttpTransport* comes before the void* because a void* may only be turned
        // back into the pointer type it was made from.
        p.host.newTransport = [&]() -> void* { return static_cast<HttpTransport*>(server.NewTransport()); };
        const std::string local = "file\\" + ToUtf8(p.files.Path()) + "\\c.bmp";
        p.root = PageBuilder::Build(&p.registry,
                                    Z("<html><body><table colwidth=\"50\"><tr background=\"pics/r.bmp\">"
                                      "<td background=\"" + local + "\">x</td></tr></table></body></html>"),
                                    p.page, &p.handler);
        p.view = static_cast<PageView*>(p.root->GetNode());
        if (stop) p.root->Broadcast(EVT_STOP, nullptr);
        for (int i = 0; i < 200; ++i) p.page.manager->Tick();
        ZelImage* row = BackgroundShown<TableRow>(p.view);
        ZelImage* cell = BackgroundShown<TableCell>(p.view);
        if (stop) {
            EXPECT_EQ(row, nullptr);
            EXPECT_EQ(cell, nullptr);
            continue;
        }
        EXPECT_EQ(asked, std::vector<std::string>{"http://h/pics/r.bmp"});
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(ZelPoint(row->GetWidth(), row->GetHeight()), ZelPoint(8, 4));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(ZelPoint(cell->GetWidth(), cell->GetHeight()), ZelPoint(200, 50));
        // The image may outlive the elements: a load started then asks no one.
        ZelRef<UrlImage> image(dynamic_cast<UrlImage*>(FindNode<TableCell>(p.view)->GetBackgroundImage()));
        p.root->Release();
        p.root = nullptr;
        EXPECT_EQ(image->Load(Z("pics/again.bmp"), 32, 0), -1);
    }
}

TEST(ImageElement, RulesTakeTheirOwnRowBetweenGaps) {
    ImagePage p;
    p.Load("<html><body>a<hr name=r size=4 width=80>b<hr name=full></body></html>");
    EXPECT_EQ(p.PanelSize(u"r"), ZelPoint(80, 4));
    // A rule without a size is 2 high; where size is given, as with 4 above, it sets the height.
    EXPECT_EQ(p.PanelSize(u"full").y, 2);
    EXPECT_GT(p.PanelSize(u"full").x, 200);  // stretched over the row
    EXPECT_EQ(p.root->FindFirstByName(u"r")->GetKind(), KIND_HR);
    EXPECT_EQ(p.view->GetFocusCount(), 0);
}

TEST(ImageElement, PicturesOverHttpAndOneThatIsNotFound) {
    ImagePage p;
    const std::string jpeg = PictureBuilder::Jpeg(PictureBuilder::Quarters(30, 20, kRed, kGreen, kBlue, kWhite));
    ScriptedServer server([&](ScriptedTransport& t) {
        ScriptedTransport::Response r;
        if (t.url == u"http://h/a.jpg") {
            r.body = jpeg;
            r.headers = "Content-Type: image/jpeg\r\n";
            r.pieces = 3;
        } else {
            r.status = 404;
            r.body = "<html>not found</html>";
        }
        t.Answer(r);
    });
    p.host.newTransport = [&]() -> void* { return static_cast<HttpTransport*>(server.NewTransport()); };
    p.root = PageBuilder::Build(&p.registry, Z("<html><body><img name=a src=a.jpg><img name=b src=missing.gif>"
                                               "</body></html>"),
                                p.page, &p.handler);
    // The JPEG comes in three pieces and the failed one still has to fetch its replacement, so far
    // more ticks are run than a page strictly of local files gets.
    for (int i = 0; i < 200; ++i) p.page.manager->Tick();
    EXPECT_EQ(p.PanelSize(u"a"), ZelPoint(30, 20));
    ZelImage* a = p.Shown(u"a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetWidth(), 30);
    EXPECT_NE(dynamic_cast<ZelRLEImage*>(p.Shown(u"b")), nullptr);  // the failure picture
    EXPECT_EQ(p.PanelSize(u"b"), ZelPoint(12, 12));
}

TEST(ImageElement, PicturesFromTheTestServer) {
    // The skip comes first, before a server object exists, so machines without nginx do not report
    // a failure.
    if (!NginxServer::Available()) GTEST_SKIP() << "nginx is not installed";
    NginxServer server;
    server.WriteFile("pics/a.gif",
                     PictureBuilder::Gif(PictureBuilder::Quarters(30, 20, kRed, kGreen, kBlue, kWhite), true));
    std::string error;
    ASSERT_TRUE(server.Start(error)) << error;
    ImagePage p;
    p.host.newTransport = []() -> void* { return static_cast<HttpTransport*>(CurlHttpTransport::Create("")); };
    // The base is set before Build, as relative names in the markup are resolved against it.
    p.page.baseUrl = Z(server.Url("/pics/"));
    p.root = PageBuilder::Build(&p.registry, Z("<html><body><img name=a src=a.gif><img name=b src=missing.bmp>"
                                               "</body></html>"),
                                p.page, &p.handler);
    auto done = [&] {
        ZelImage* a = p.Shown(u"a");
        // Width 30 tells the real picture from the 16-wide placeholder, and the type check does
        // the same for b. The null test must come first, since nothing may be shown yet.
        return a && a->GetWidth() == 30 && dynamic_cast<ZelRLEImage*>(p.Shown(u"b"));
    };
    // A real server answers in its own time, so the loop ticks until both pictures are settled,
    // for 10 seconds at most. A timeout is not reported here; the checks below then fail. The
    // steady clock is used because changes to the system time do not move it.
    for (auto start = std::chrono::steady_clock::now();
         !done() && std::chrono::steady_clock::now() - start < std::chrono::seconds(10);) {
        p.page.manager->Tick();
        // The pause keeps the loop from using a whole processor while it waits for the network.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(p.PanelSize(u"a"), ZelPoint(30, 20));
    EXPECT_NE(dynamic_cast<ZelRLEImage*>(p.Shown(u"b")), nullptr);  // the failure picture for the 404
    EXPECT_EQ(p.PanelSize(u"b"), ZelPoint(12, 12));
}
