/*
 * Checks UrlImage mostly by playing the downloader's part: a test calls Load, opens a fake stream
 * and sends the stream events itself. The name given to Load selects the kind of decoder, and
 * completion of the stream triggers the decode. The listener then hears IMAGE_READY or
 * IMAGE_FAILED, with IMAGE_SIZE_QUERY first when a codec picture can still be resized. The last
 * test leaves the events to a real NetManager, which advances when it is ticked.
 */
#include <gtest/gtest.h>

#include <string>

#include "ImageFixtures.h"
#include "core/host/TransportEvent.h"
#include "net/NetManager.h"
#include "support/PictureBuilder.h"
#include "support/TempFolder.h"
#include "zelcore/ZelCanvas.h"

namespace {

constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF;
using Codes = std::vector<int32_t>;

const std::string kBmp4 = PictureBuilder::Bmp(PictureBuilder::Quarters(4, 4, kRed, kGreen, kBlue, kWhite), 24);
// Differs from kBmp4 in size, so a test can tell whether a new picture was fitted to the old one's
// size.
const std::string kBmp8 = PictureBuilder::Bmp(PictureBuilder::Quarters(8, 6, kRed, kGreen, kBlue, kWhite), 24);

// An image with a manager (which it outlives in no test) and a listener.
struct Fixture {
    // Members are destroyed in reverse order, so the image's reference goes before the manager's,
    // and both before the host whose address they were created with. Keep the host first.
    PictureHost host;
    ZelRef<NetManager> manager = ZelRef<NetManager>::Adopt(NetManager::Create(&host));
    ZelRef<UrlImage> image = ZelRef<UrlImage>::Adopt(UrlImage::Create(&host));
    RecordingLoadListener listener;
    Fixture() {
        manager->Init();
        image->SetLoadListener(&listener);
        image->SetDownloader(manager.Get());
    }

    // The image's stream events for a resource of bytes named url.
    void Deliver(const std::string& url, const std::string& bytes, int32_t bits = 16) {
        // Load has to come first, since the kind is taken from its URL. The manager is not ticked
        // here, so the events below are sent by hand. Widening char by char suits ASCII names
        // only.
        image->Load(ZelString(std::u16string(url.begin(), url.end()).c_str()), bits, 0);
        // The stream is a local, so the image must be finished with it once completion has been
        // handled.
        FakeStream stream(bytes);
        image->OnStreamOpen(&stream, 0, 0);
        image->OnStreamEvent(STREAM_DATA, 0, 0);
        image->OnStreamEvent(STREAM_COMPLETE, 0, 0);
    }
    ZelPoint Size() const { return ZelPoint(image->GetWidth(), image->GetHeight()); }
};

}  // namespace

TEST(UrlImage, KindsComeFromTheExtension) {
    // Case is ignored, a query or fragment is cut off first, and the last dot of the last path
    // part counts. So "a.jpeg?w=1" is a JPEG, while "a.jpg.txt" and "dir.jpg/a" have no known
    // kind.
    const struct {
        const char16_t* url;
        UrlImage::Kind kind;
    } cases[] = {
        {u"http://x/a.JPG", UrlImage::kJpeg}, {u"a.jpeg?w=1", UrlImage::kJpeg},  {u"a.jpe#top", UrlImage::kJpeg},
        {u"a.gif", UrlImage::kGif},           {u"file\\b\\c.Bmp", UrlImage::kBmp}, {u"a.rle", UrlImage::kRle},
        {u"a.img", UrlImage::kRaw},           {u"a.ark", UrlImage::kAnimated},  {u"a.png", UrlImage::kNone},
        {u"a.jpg.txt", UrlImage::kNone},      {u"a", UrlImage::kNone},          {u"dir.jpg/a", UrlImage::kNone},
    };
    for (const auto& c : cases) EXPECT_EQ(UrlImage::KindOf(c.url), c.kind);
}

TEST(UrlImage, AFreshImageDrawsNothing) {
    Fixture f;
    f.image->SetDownloader(nullptr);
    auto canvas = ZelRef<ZelCanvas>::Adopt(ZelCanvas::Create());
    // The canvas is a real 4 x 4 one, so the refusals below come from the missing picture and not
    // from the target.
    canvas->Reset(4, 4, 32);
    EXPECT_EQ(f.image->BltTo(canvas.Get(), 0, 0, 0, 0), -1);
    EXPECT_EQ(f.image->BltTo(canvas.Get(), 0, 0, 4, 4, 0, 0, 0, 0), -1);
    EXPECT_EQ(f.image->SBltTo(canvas.Get(), 0, 0, 4, 4, 0, 0, 4, 4, 0), -1);
    EXPECT_EQ(f.image->Reset(4, 4, 16), -1);
    EXPECT_EQ(f.image->LockData(0, 0), nullptr);
    // Filling and commands answer 0 with no picture, unlike the blits and Reset, which answer -1.
    EXPECT_EQ(f.image->FillRect(0, 0, 1, 1, 0), 0);
    EXPECT_EQ(f.image->Command(4, 1, 0), 0);
    EXPECT_EQ(f.Size(), ZelPoint(0, 0));
    // No downloader: nothing starts and nobody is told.
    EXPECT_EQ(f.image->Load(u"a.bmp", 16, 0), -1);
    EXPECT_TRUE(f.listener.codes.empty());
}

TEST(UrlImage, DecodesTheCompletedResourceByItsKind) {
    // Run-length pictures go straight to IMAGE_READY, without a size query. The name decides
    // whether anything is tried: the same good BMP bytes fail as .png, which has no kind, and as
    // .ark, which expects an animation.
    const struct {
        const char* what;
        std::string url;
        std::string bytes;
        Codes codes;
        ZelPoint size;
    } cases[] = {
        {"a codec picture", "p.bmp", kBmp4, {IMAGE_SIZE_QUERY, IMAGE_READY}, {4, 4}},
        // The loader goes by the bytes, the image by the name.
        {"a GIF named .jpg", "p.jpg", PictureBuilder::Gif(PictureBuilder::Gradient(5, 3), false),
         {IMAGE_SIZE_QUERY, IMAGE_READY}, {5, 3}},
        {"a run-length picture", "p.rle", SolidRle(3, 2, 0xF800), {IMAGE_READY}, {3, 2}},
        {"bytes that are no picture", "p.gif", "<html>404</html>", {IMAGE_FAILED}, {0, 0}},
        {"a damaged run-length picture", "p.rle", SolidRle(3, 2, 0xF800).substr(0, 12), {IMAGE_FAILED}, {0, 0}},
        {"a 404 page named .img", "p.img", "<html>not found</html>", {IMAGE_FAILED}, {0, 0}},
        {"a kind nothing decodes", "p.png", kBmp4, {IMAGE_FAILED}, {0, 0}},
        {"an animation that is a BMP", "p.ark", kBmp4, {IMAGE_FAILED}, {0, 0}},
        {"a run-length picture of no pixels", "p.rle", SolidRle(0, 0, 0), {IMAGE_FAILED}, {0, 0}},
    };
    for (const auto& c : cases) {
        // A fresh fixture for each case, because a picture left from the case before would survive
        // a failed decode and spoil the 0 x 0 expectation.
        Fixture f;
        f.Deliver(c.url, c.bytes);
        EXPECT_EQ(f.listener.codes, c.codes) << c.what;
        EXPECT_EQ(f.Size(), c.size) << c.what;
    }
}

TEST(UrlImage, TheSizeQueryAndTheWantedDepth) {
    Fixture f;
    f.listener.wantSize = ZelPoint(2, 2);
    f.Deliver("p.bmp", kBmp4, 32);
    EXPECT_EQ(f.Size(), ZelPoint(2, 2));
    EXPECT_EQ(f.image->GetBitsPerPixel(), 32);

    // Without a listener a new picture takes the size of the one shown.
    f.image->SetLoadListener(nullptr);
    // Nobody answers a size query now, so the 8 x 6 picture is scaled to the 2 x 2 already shown.
    // The depth is not inherited: it follows this load's 16 bits, not the earlier 32.
    f.Deliver("q.bmp", kBmp8);
    EXPECT_EQ(f.Size(), ZelPoint(2, 2));
    EXPECT_EQ(f.image->GetBitsPerPixel(), 16);
}

TEST(UrlImage, APictureStaysUntilReplacedOrItsNextStreamFails) {
    Fixture f;
    f.Deliver("p.bmp", kBmp4);
    // A borrowed pointer, used below for comparison and not dereferenced.
    ZelImage* first = f.image->GetInnerImage();
    f.image->Load(u"q.bmp", 16, 0);
    EXPECT_EQ(f.image->GetInnerImage(), first);  // still drawable while the next loads

    f.listener.codes.clear();
    // The bytes begin with a GIF signature but have no valid body, so the failure comes from
    // decoding while the stream itself completes normally.
    f.Deliver("q.gif", "GIF89a junk");  // a failed decode keeps it
    EXPECT_EQ(f.listener.codes, Codes{IMAGE_FAILED});
    EXPECT_EQ(f.image->GetInnerImage(), first);

    f.listener.codes.clear();
    FakeStream stream("");
    f.image->OnStreamOpen(&stream, 0, 0);
    f.image->OnStreamEvent(STREAM_FAILED, 0, 0);  // a failed stream drops it
    EXPECT_EQ(f.listener.codes, Codes{IMAGE_FAILED});
    EXPECT_EQ(f.image->GetInnerImage(), nullptr);
    EXPECT_EQ(f.Size(), ZelPoint(0, 0));
}

TEST(UrlImage, WithoutACodecTheLoadFails) {
    Fixture f;
    // The image already exists at this point, so the test relies on the codec being fetched from
    // the host when a decode needs it, not kept from Create.
    f.host.codec.Reset();
    f.Deliver("p.bmp", kBmp4);
    EXPECT_EQ(f.listener.codes, Codes{IMAGE_FAILED});
}

TEST(UrlImage, AListenerLoadingFromTheReportAbortsNotTheCompletingStream) {
    Fixture f;
    UrlImage* image = f.image.Get();
    struct Reloader : ImageLoadListener {
        UrlImage* image = nullptr;
        int32_t OnImageEvent(int32_t code, intptr_t) override {
            // Runs while the first stream is still inside its completion event. The image must
            // have let go of that stream before reporting, or this Load would abort it. It does
            // not repeat, as next.bmp gets no completion here.
            if (code == IMAGE_READY) image->Load(u"next.bmp", 16, 0);
            return 0;
        }
    } reloader;
    reloader.image = image;
    image->SetLoadListener(&reloader);
    image->Load(u"p.bmp", 16, 0);
    FakeStream stream(kBmp4);
    image->OnStreamOpen(&stream, 0, 0);
    // No STREAM_DATA was sent: completion alone is enough to decode.
    image->OnStreamEvent(STREAM_COMPLETE, 0, 0);
    EXPECT_EQ(stream.aborts, 0);
    // Still the width of p.bmp, because next.bmp has merely been started.
    EXPECT_EQ(image->GetWidth(), 4);
    // A load under way is aborted by the next one.
    FakeStream pending("");
    // Serves as the stream of next.bmp, which the listener asked for, so the following Load finds
    // a load in progress.
    image->OnStreamOpen(&pending, 0, 0);
    image->Load(u"other.bmp", 16, 0);
    EXPECT_EQ(pending.aborts, 1);
}

TEST(UrlImage, TransportEventsArePassedOn) {
    Fixture f;
    TransportEvent event{};
    f.image->OnStreamEvent(STREAM_NET_EVENT, reinterpret_cast<intptr_t>(&event), 0);
    EXPECT_EQ(f.listener.codes, Codes{STREAM_NET_EVENT});
    // The argument must be the same address, so the listener sees the sender's own event and not a
    // copy.
    EXPECT_EQ(f.listener.arguments, std::vector<intptr_t>{reinterpret_cast<intptr_t>(&event)});
}

TEST(UrlImage, LocalPathsAndUrlsThroughTheManager) {
    TempFolder folder;
    folder.Write("p.bmp", kBmp4);
    const std::string os = folder.OsPath("p.bmp");
    // Local files are named with backslashes, with or without the file prefix, whose case does not
    // matter. The OS path has forward slashes, so it is taken for a network address although the
    // file exists.
    const struct {
        const char* what;
        ZelString url;
        Codes codes;
    } cases[] = {
        {"a program path", folder.Path("p.bmp"), {IMAGE_SIZE_QUERY, IMAGE_READY}},
        {"a file URL", ZelString(u"file\\") + folder.Path("p.bmp"), {IMAGE_SIZE_QUERY, IMAGE_READY}},
        {"a file URL in capitals", ZelString(u"FILE\\") + folder.Path("p.bmp"), {IMAGE_SIZE_QUERY, IMAGE_READY}},
        {"a missing file", folder.Path("none.bmp"), {IMAGE_FAILED}},
        // Text with "/" is a network URL (none is served here), even when it
        // names a local file.
        {"a path with /", ZelString(std::u16string(os.begin(), os.end()).c_str()), {IMAGE_FAILED}},
        {"an http URL", u"HTTP://h/p.bmp", {IMAGE_FAILED}},
    };
    for (const auto& c : cases) {
        Fixture f;
        // Load answers 0 even for the cases that fail, because it merely starts the work; the
        // outcome reaches the listener by way of the ticks.
        EXPECT_EQ(f.image->Load(c.url, 16, 0), 0);
        for (int i = 0; i < 3; ++i) f.manager->Tick();
        EXPECT_EQ(f.listener.codes, c.codes) << c.what;
    }
}
