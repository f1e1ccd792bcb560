// Decks from a loopback server through vekhost: a deck served with a WML
// type, and go requests as the server receives them.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "support/ScriptedHttpServer.h"
#include "support/TempFolder.h"

namespace {

using Reply = ScriptedHttpServer::Reply;

// vekhost on url with the script's lines; what it printed.
std::string RunDeck(const std::string& url, const std::string& script) {
    TempFolder temp;
    temp.Write("s.txt", script);
    std::string command = std::string(VEK_HOST_PATH) + " --save-dir '" + temp.OsPath() + "/save' --font fixed" +
                          " --size 176x208 --script '" + temp.OsPath() + "/s.txt' '" + url + "' 2>&1";
    std::string output;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return output;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) output.append(buf, n);
    pclose(p);
    return output;
}

Reply Wml(const std::string& deck) {
    return Reply().Send("HTTP/1.1 200 OK\r\nContent-Type: text/vnd.wap.wml\r\nContent-Length: " +
                        std::to_string(deck.size()) + "\r\n\r\n" + deck);
}

const Reply kDone = Reply().Send("HTTP/1.1 200 OK\r\nContent-Length: 13\r\n\r\n<html></html>");

}  // namespace

// The text typed into the card's field fills the "$(name)" fields of a GET
// go; the query goes before the fragment and joins the URL's own; names,
// values and a reference to nothing are all encoded.
TEST(WmlHost, AGoGetSendsTheCardsTypedFieldsInItsQuery) {
    const std::string deck =
        "<wml><card id=c title=Form><p><input type=text name=who size=50%></input></p>"
        "<do label=Send><go href=\"/r?q=1#end\"><postfield name=\"a b\" value=\"x y\"/>"
        "<postfield name=w value=\"$(who:e)\"/><postfield name=m value=\"$(missing)\"/>"
        "<postfield value=lost/></go></do></card></wml>";
    ScriptedHttpServer server({Wml(deck), kDone});
    std::string output = RunDeck(server.Url("/d.wml"), "type t&t\nkey next\nkey select\nwait\n");
    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u) << output;
    EXPECT_EQ(requests[1].rfind("GET /r?q=1&a%20b=x%20y&w=t%26t&m= HTTP/1.1\r\n", 0), 0u) << requests[1];
    EXPECT_NE(output.find("EVT_NAVIGATE_REQUEST \"" + server.Url("/r?q=1&a%20b=x%20y&w=t%26t&m=#end") + "\""),
              std::string::npos)
        << output;
}

// A POST go sends its fields as a form body; a deck answered with a WML type
// is shown as a deck (its card's title and text).
TEST(WmlHost, AGoPostSendsItsFieldsInTheBody) {
    const std::string deck =
        "<wml><card title=Post><p>send</p><anchor>now<go method=POST href=/p>"
        "<postfield name=n value=\"Ann!\"/><postfield name=c value=1/></go></anchor></card></wml>";
    ScriptedHttpServer server({Wml(deck), kDone});
    std::string output = RunDeck(server.Url("/d.wml"), "dump\nkey select\nwait\n");
    EXPECT_NE(output.find("TextLabel @0,0 28x16 \"send\""), std::string::npos) << output;
    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u) << output;
    const std::string& post = requests[1];
    EXPECT_EQ(post.rfind("POST /p HTTP/1.1\r\n", 0), 0u) << post;
    EXPECT_NE(post.find("\r\nContent-Type: application/x-www-form-urlencoded\r\n"), std::string::npos) << post;
    EXPECT_NE(post.find("\r\nContent-Length: 12\r\n"), std::string::npos) << post;
    EXPECT_EQ(post.substr(post.size() - 12), "n=Ann%21&c=1") << post;
}

// A deck with no card to show is asked for once more, five ticks later,
// before the page error page.
TEST(WmlHost, ADeckThatCannotBeShownIsRetriedOnce) {
    ScriptedHttpServer server({Wml("<wml><p>no card</p></wml>")});
    std::string output = RunDeck(server.Url("/d.wml"), "");
    EXPECT_EQ(server.Requests().size(), 2u) << output;
    EXPECT_NE(output.find("EVT_PAGE_ERROR"), std::string::npos) << output;
    EXPECT_NE(output.find("EVT_LOAD_FAILED 0"), std::string::npos) << output;
}
