/*
 * Runs vekhost against a private test server and checks both sides: the events and page text the
 * host prints, and the requests the server recorded. The runs of one test share a save folder, so
 * what one run caches decides what the next one asks for. The tests cover fetching, revalidating
 * and resuming a page, damaged replies that must leave no trace, and servers that cannot be
 * reached.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "HostProcess.h"
#include "support/PrivateServer.h"
#include "support/TempFolder.h"

namespace {

// Every file is served under this one date, so a body that changes still counts as the same
// version and can be resumed.
constexpr uint32_t kDate = 0x07EA0511;

// vekhost against the test server, whose port the save folder's
// configuration names.
class PrivateRun : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(temp.OsPath("save/Vek"));
        temp.Write("save/Vek/VekOnline.cfg",
                   "[LumoInfo]\r\nIPStr=127.0.0.1\r\nPort=" + std::to_string(server.Port()) + "\r\n");
    }
    static std::string Page(const std::string& text) { return "<html><body><pre>" + text + "</pre></body></html>"; }
    static PrivateServer::File Served(std::string body, int32_t partSize = 0) {
        PrivateServer::File f;
        f.body = std::move(body);
        f.date = kDate;
        f.time = 5000;
        f.partSize = partSize;
        return f;
    }
    // Shows url, then the commands: the exit status.
    int Show(const std::string& url, std::string& output, const std::string& commands = "") {
        output.clear();
        return HostProcess::Run("--save-dir '" + temp.OsPath("save") + "' --font fixed --size 120x80 " + commands + " '" +
                           url + "'",
                       output);
    }
    // The files of the save folder outside the cache.
    std::set<std::string> FilesOutsideTheCache() {
        // Holds paths relative to the save folder, so two snapshots taken at different times can
        // be compared directly.
        std::set<std::string> files;
        for (auto& e : std::filesystem::recursive_directory_iterator(temp.OsPath("save"))) {
            std::string name = std::filesystem::relative(e.path(), temp.OsPath("save")).string();
            // rfind with position 0 is a prefix test: it drops what lies under Catch/ but keeps a
            // name that merely contains that text further on.
            if (e.is_regular_file() && name.rfind("Catch/", 0) != 0) files.insert(name);
        }
        return files;
    }

    PrivateServer server;
    TempFolder temp;
};

TEST_F(PrivateRun, FreshCachedCurrentAndResumed) {
    std::string first = Page("one two three");
    // The page is 50 bytes long: 17 of opening tags, 13 of text and 20 of closing tags. In parts
    // of 7 it takes eight, the last holding a single byte.
    server.Put("index.html", Served(first, 7));
    std::string output;
    // The configured port serves a lumo:// URL that names none.
    ASSERT_EQ(Show("lumo://127.0.0.1/index.html", output), 0) << output;
    EXPECT_NE(output.find("one two three"), std::string::npos) << output;
    EXPECT_NE(output.find("EVT_LOAD_DONE 0"), std::string::npos) << output;

    // Next time the copy is offered and the server calls it current.
    ASSERT_EQ(Show("lumo://127.0.0.1/index.html", output), 0) << output;
    EXPECT_NE(output.find("one two three"), std::string::npos) << output;

    // The resource grew under the same date: only the rest comes.
    std::string longer = first + "<p>four</p>";
    // 11 bytes are added to the 50 already cached, so parts of 5 split the rest into 5, 5 and 1.
    PrivateServer::File grown = Served(longer, 5);
    grown.pushed = true;
    server.Put("index.html", grown);
    ASSERT_EQ(Show("lumo://127.0.0.1/index.html", output), 0) << output;
    EXPECT_NE(output.find("four"), std::string::npos) << output;

    std::vector<PrivateServer::Request> requests = server.Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].resume, 0);
    EXPECT_EQ(requests[0].date, 0u);
    // Each continuation names the offset reached so far; the first part needs none, and 49 fetches
    // the last byte.
    EXPECT_EQ(requests[0].continuations, (std::vector<int32_t>{7, 14, 21, 28, 35, 42, 49}));
    // The offer of the cached copy is its length, 50, together with the date and time it was
    // served with.
    EXPECT_EQ(requests[1].resume, int32_t(first.size()));
    EXPECT_EQ(requests[1].date, kDate);
    EXPECT_EQ(requests[1].time, 5000u);
    EXPECT_EQ(requests[2].resume, int32_t(first.size()));
    // The file was marked as pushed, so its remaining parts arrive without the host asking for
    // each one.
    EXPECT_TRUE(requests[2].continuations.empty());

    // Any other URL goes whole to the configured server.
    server.Put("vek://start", Served(Page("started")));
    ASSERT_EQ(Show("vek://start", output), 0) << output;
    EXPECT_NE(output.find("started"), std::string::npos) << output;
}

TEST_F(PrivateRun, FailuresAreCleanAndDisturbNothingElse) {
    server.Put("good.html", Served(Page("good page")));
    using Damage = PrivateServer::Damage;
    struct Case {
        const char* name;
        PrivateServer::File file;
    };
    // The damaged page is 337 bytes in parts of 100, so the cut at 150 falls inside the second
    // part. Its run of x's is what the checks below look for in the output.
    auto damaged = [&](Damage d, int32_t cutAfter = -1) {
        PrivateServer::File f = Served(Page(std::string(300, 'x')), 100);
        f.damage = d;
        f.cutAfter = cutAfter;
        return f;
    };
    PrivateServer::File refused = Served("");
    refused.refuse = true;
    std::vector<Case> cases = {
        {"refused", refused},
        {"cut off", damaged(Damage::kNone, 150)},
        {"length that lies", damaged(Damage::kLengthLies)},
        {"count past the message", damaged(Damage::kCountPastMessage)},
        {"total over the cap", damaged(Damage::kTotalOverCap)},
        {"frame over the cap", damaged(Damage::kFrameOverCap)},
        {"frame cut short", damaged(Damage::kFrameCut, 0)},
        {"empty parts without end", damaged(Damage::kEndlessEmpty)},
    };
    std::string output;
    ASSERT_EQ(Show("lumo://127.0.0.1/good.html", output), 0) << output;
    // Taken after one good run, so the files an ordinary run creates are already in the set and
    // only what a failure adds or removes can make a difference.
    std::set<std::string> before = FilesOutsideTheCache();
    for (const Case& c : cases) {
        // The index is the distance of c from the start of the vector, so the loop has to take
        // each case by reference.
        std::string path = std::string("bad-") + std::to_string(&c - cases.data()) + ".html";
        server.Put(path, c.file);
        // The failed page, then a good one in the same run.
        EXPECT_EQ(Show("lumo://127.0.0.1/" + path, output,
                       "--do 'navigate lumo://127.0.0.1/good.html' --do wait"),
                  0)
            << c.name << "\n" << output;
        // The search for the good page starts here, so its text must come after the failure. If
        // there was no failure this is npos, and that search fails as well.
        size_t failed = output.find("EVT_LOAD_FAILED");
        EXPECT_NE(failed, std::string::npos) << c.name << "\n" << output;
        EXPECT_NE(output.find("good page", failed), std::string::npos) << c.name << "\n" << output;
        // No piece of the damaged body may be shown, even where whole parts arrived before the
        // fault.
        EXPECT_EQ(output.find("xxx"), std::string::npos) << c.name << "\n" << output;
    }
    EXPECT_EQ(FilesOutsideTheCache(), before);
    for (auto& e : std::filesystem::directory_iterator(temp.OsPath("save/Catch")))
        EXPECT_EQ(e.path().filename().string().find("bad"), std::string::npos) << e.path();

    // A reply nobody asked for after the last part changes nothing.
    PrivateServer::File extra = Served(Page("whole"));
    extra.damage = Damage::kUnaskedReply;
    server.Put("extra.html", extra);
    ASSERT_EQ(Show("lumo://127.0.0.1/extra.html", output), 0) << output;
    EXPECT_NE(output.find("whole"), std::string::npos) << output;
    // The two positions agree only if the first "extra" printed is the start of the file name, not
    // text from the unasked reply.
    EXPECT_EQ(output.find("extra"), output.find("extra.html")) << output;
}

TEST_F(PrivateRun, AServerThatIsNotThereFailsTheLoad) {
    std::string output;
    // A port nobody listens on, and a URL whose server cannot be one.
    EXPECT_EQ(Show("lumo://127.0.0.1:1/x.html", output), 1) << output;
    EXPECT_EQ(Show("lumo://me@127.0.0.1/x.html", output), 1) << output;
    // The fixture's server is running all the while, so an empty record shows that neither URL
    // fell back to the configured port.
    EXPECT_TRUE(server.Requests().empty());
}

}  // namespace
