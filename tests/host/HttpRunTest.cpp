// Whole vekhost runs against nginx started by the test, and against the
// scripted server for what nginx will not do.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "HostProcess.h"
#include "host/CurlHttpTransport.h"
#include "host/HostText.h"
#include "host/HttpResponseParser.h"
#include "support/NginxServer.h"
#include "support/ScriptedHttpServer.h"
#include "support/TempFolder.h"
#include "support/TestSupport.h"

namespace {

using Reply = ScriptedHttpServer::Reply;
using Strings = std::vector<std::string>;

// A save folder and the runs made on it; nginx is started by each test.
class HttpRun : public ::testing::Test {
protected:
    void Start() {
        if (!NginxServer::Available()) GTEST_SKIP() << "nginx is not installed";
        std::string error;
        ASSERT_TRUE(nginx.Start(error)) << error;
    }
    // A vekhost run on the save folder: its exit status, its output in output.
    int Run(const std::string& arguments, std::string& output) {
        output.clear();
        return HostProcess::Run("--save-dir '" + temp.OsPath("save") + "' --font fixed " + arguments, output, temp.OsPath());
    }
    // The access log's lines for path, in order.
    Strings Served(const std::string& path) const {
        Strings lines;
        std::string log = nginx.AccessLog();
        const std::string start = "GET " + path + " ";
        for (size_t at = 0, end; (end = log.find('\n', at)) != std::string::npos; at = end + 1)
            if (log.compare(at, start.size(), start) == 0) lines.push_back(log.substr(at, end - at));
        return lines;
    }
    // The page's file under nginx's root, with its modification time.
    void WritePage(const std::string& path, const std::string& bytes, std::time_t time) {
        nginx.WriteFile(path, bytes);
        ASSERT_TRUE(nginx.SetModified(path, time));
    }

    TempFolder temp;
    NginxServer nginx;
};

// The built-in network error page's first words, as the layout dump shows them.
const char* const kErrorText = "\"Can not find this page. ";

bool Has(const std::string& output, const std::string& text) { return output.find(text) != std::string::npos; }

}  // namespace

// The first run fetches the page; the second, on the same save folder,
// asks whether it changed and shows the cached copy on the 304; once the
// file is newer it is fetched again.
TEST_F(HttpRun, APageIsFetchedRevalidatedFromTheCacheAndFetchedAgainWhenChanged) {
    const std::string first = "<html><head><title>Remote</title></head><body><pre>first text</pre></body></html>";
    const std::string second = "<html><head><title>Remote</title></head><body><pre>second text</pre></body></html>";
    std::time_t old = std::time(nullptr) - 7200, newer = old + 3600;
    WritePage("page.html", first, old);
    Start();
    std::string url = nginx.Url("/page.html"), output;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        ASSERT_EQ(Run("--dump-layout " + url, output), 0) << output;
        EXPECT_TRUE(Has(output, "EVT_NAVIGATE_START \"" + url + "\"\n")) << output;
        EXPECT_TRUE(Has(output, "EVT_PAGE_TEXT 81 \"<html><head><title>Remote"))
            << output;
        EXPECT_TRUE(Has(output, "EVT_LOAD_DONE 0\n")) << output;
        EXPECT_TRUE(Has(output, "\"first text\"\n")) << output;
    }
    WritePage("page.html", second, newer);
    ASSERT_EQ(Run("--dump-layout " + url, output), 0) << output;
    EXPECT_TRUE(Has(output, "\"second text\"\n")) << output;
    const std::string rest = "ius=\"-\" range=\"-\" cookie=\"-\"";
    EXPECT_EQ(Served("/page.html"), (Strings{"GET /page.html HTTP/1.1 200 ims=\"-\" " + rest,
                                            "GET /page.html HTTP/1.1 304 ims=\"" + NginxServer::HttpDate(old) + "\" " + rest,
                                            "GET /page.html HTTP/1.1 200 ims=\"" + NginxServer::HttpDate(old) + "\" " + rest}));
}

// Relative and absolute Location lines: the target is the page, and its
// relative link is taken from the target's folder.
TEST_F(HttpRun, ARedirectLandsOnTheTargetWithItsBaseUrl) {
    nginx.WriteFile("dir/page.html", "<html><body><a href=\"next.html\">next</a></body></html>");
    nginx.WriteFile("dir/next.html", "<html><body><pre>next page</pre></body></html>");
    nginx.AddConfig("location = /moved { return 302 /dir/page.html; }");
    nginx.AddConfig("location = /gone { return 301 $scheme://$http_host/dir/page.html; }");
    Start();
    for (const char* from : {"/moved", "/gone"}) {
        SCOPED_TRACE(from);
        std::string output;
        ASSERT_EQ(Run("--do 'key down' --do 'key select' --do wait " + nginx.Url(from), output), 0) << output;
        EXPECT_TRUE(Has(output, "EVT_LOAD_DONE 0\nEVT_NAVIGATE_URL \"" + nginx.Url("/dir/next.html") + "\"\n")) << output;
        EXPECT_TRUE(Has(output, "<pre>next page</pre>")) << output;
    }
    EXPECT_EQ(Served("/dir/next.html").size(), 2u);
}

// A cookie with a lifetime and a session cookie come back with the next
// request; after a restart only the one with a lifetime does, from the
// cookie file in the save folder.
TEST_F(HttpRun, CookiesComeBackAndOutliveTheHostThroughTheCookieFile) {
    nginx.AddConfig("location = /set { add_header Set-Cookie \"keep=1; Max-Age=3600; Path=/\"; "
                    "add_header Set-Cookie \"session=2; Path=/; HttpOnly\"; default_type text/html; "
                    "return 200 \"<html><pre>set</pre></html>\"; }");
    nginx.AddConfig("location = /echo { default_type text/html; return 200 \"<html><pre>[$http_cookie]</pre></html>\"; }");
    Start();
    std::string output;
    ASSERT_EQ(Run("--do 'navigate " + nginx.Url("/echo") + "' --do wait " + nginx.Url("/set"), output), 0) << output;
    EXPECT_TRUE(Has(output, "<html><pre>[keep=1; session=2]</pre></html>")) << output;
    std::string jar = "save/Cookie/127.0.0.1_" + std::to_string(nginx.Port()) + ".ckex";
    EXPECT_TRUE(std::filesystem::is_regular_file(temp.OsPath(jar))) << jar;

    ASSERT_EQ(Run(nginx.Url("/echo"), output), 0) << output;
    EXPECT_TRUE(Has(output, "<html><pre>[keep=1]</pre></html>")) << output;
    EXPECT_EQ(Served("/echo").size(), 2u);
}

// https with a certificate issued at test time: trusted through --ca-file,
// refused without it (the network error page, a failed run).
TEST_F(HttpRun, HttpsIsTrustedThroughTheCaFileAndRefusedWithoutIt) {
    if (!NginxServer::Available()) GTEST_SKIP() << "nginx is not installed";
    std::string error;
    ASSERT_TRUE(nginx.EnableTls(error)) << error;
    nginx.WriteFile("secure.html", "<html><body><pre>over tls</pre></body></html>");
    Start();
    std::string url = nginx.Url("/secure.html"), output;
    ASSERT_EQ(url.rfind("https://", 0), 0u);
    EXPECT_EQ(Run("--ca-file '" + nginx.CaFile() + "' " + url, output), 0) << output;
    EXPECT_TRUE(Has(output, "<pre>over tls</pre>")) << output;
    EXPECT_EQ(Run("--dump-layout " + url, output), 1) << output;
    EXPECT_TRUE(Has(output, "EVT_NETWORK_ERROR \"\"\n")) << output;
    EXPECT_TRUE(Has(output, kErrorText)) << output;
    EXPECT_FALSE(Has(output, "over tls")) << output;
    EXPECT_TRUE(Has(output, "vekhost: the page did not load: " + url + "\n")) << output;
    EXPECT_EQ(Served("/secure.html").size(), 1u) << "the refused run sent no request";
}

// A page from a web server cannot lead to a local file, whichever way its
// link writes it (the link drops one "file\\" of its URL).
TEST_F(HttpRun, ARemotePageMayNotOpenALocalFile) {
    temp.Write("secret.html", "<html><body><pre>the secret</pre></body></html>");
    const std::string path = ToUtf8(temp.Path("secret.html"));
    const std::string hrefs[] = {"file\\" + path, "file\\file\\" + path};
    for (const std::string& href : hrefs)
        nginx.WriteFile("evil" + std::to_string(&href - hrefs) + ".html",
                        "<html><body><a href=\"" + href + "\">open</a></body></html>");
    Start();
    for (const std::string& href : hrefs) {
        SCOPED_TRACE(href);
        std::string output;
        EXPECT_EQ(Run("--do 'key down' --do 'key select' --do wait " +
                          nginx.Url("/evil" + std::to_string(&href - hrefs) + ".html"),
                      output),
                  1)
            << output;
        EXPECT_TRUE(Has(output, "\nEVT_NAVIGATE_URL " + HostText::Quote(href.substr(5)) + "\nEVT_NAVIGATE_START ")) << output;
        EXPECT_TRUE(Has(output, "\nEVT_NETWORK_ERROR \"\"\n")) << output;
        EXPECT_FALSE(Has(output, "the secret")) << output;
    }
}

// What a real server will not do ends the run on the network error page,
// with no crash: each reply served to a vekhost run of its own.
TEST(HttpRunFaults, BrokenAnswersEndOnTheNetworkErrorPage) {
    const std::string ok = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n";
    const std::string page = "<html><body><pre>never shown</pre></body></html>";
    std::string bigHead;
    for (int i = 0; bigHead.size() <= HttpResponseParser::kMaxBlock; ++i)
        bigHead += "X-Filler-" + std::to_string(i) + ": " + std::string(1000, 'f') + "\r\n";
    struct Case {
        const char* name;
        Reply reply;
    };
    const Case cases[] = {
        {"a body cut short", Reply().Send(ok + "Content-Length: 1000\r\n\r\n" + page)},
        {"a reset mid-body", Reply().Send(ok + "Content-Length: 100000\r\n\r\n" + page).Pause(200).Reset()},
        {"a header block over the limit", Reply().Send(ok + bigHead + "\r\n" + page).Hang()},
        {"a length of two billion", Reply().Send(ok + "Content-Length: 2000000000\r\n\r\n" + page).Hang()},
        {"a chunk size larger than the chunk",
         Reply().Send(ok + "Transfer-Encoding: chunked\r\n\r\nffff\r\n" + page + "\r\n0\r\n\r\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder temp;
        ScriptedHttpServer server({c.reply});
        std::string url = server.Url("/page.html"), output;
        EXPECT_EQ(HostProcess::Run("--save-dir '" + temp.OsPath("save") + "' --dump-layout " + url, output), 1) << output;
        EXPECT_TRUE(Has(output, "EVT_NETWORK_ERROR \"\"\n")) << output;
        EXPECT_TRUE(Has(output, "EVT_LOAD_FAILED ")) << output;
        EXPECT_TRUE(Has(output, kErrorText)) << output;
        EXPECT_FALSE(Has(output, "never shown")) << output;
        EXPECT_EQ(server.Requests().size(), 1u);
    }
}

// A server that takes the request and never answers: the host's clock,
// moved on by ticks, runs the transport's idle time out.
TEST(HttpRunFaults, AServerThatNeverAnswersTimesOut) {
    TempFolder temp;
    ScriptedHttpServer server({Reply().Hang()});
    std::string url = server.Url("/silent"), output;
    EXPECT_EQ(HostProcess::Run("--save-dir '" + temp.OsPath("save") + "' --do 'navigate " + url + "' --do 'tick 40' --do 'tick " +
                          std::to_string(CurlHttpTransport::kIdleTimeout + 1000) + "'",
                      output),
              1)
        << output;
    EXPECT_TRUE(Has(output, "EVT_NETWORK_ERROR \"\"\n")) << output;
    EXPECT_EQ(server.Requests().size(), 1u) << "the request was sent before the time ran out";
}
