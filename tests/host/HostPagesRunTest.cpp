// Pages served over loopback HTTP and worked through vekhost's script as a
// person would: links, in-page links, redirect and event tags, and forms
// whose submissions are checked byte for byte where the server read them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HostProcess.h"
#include "support/NginxServer.h"
#include "support/ScriptedHttpServer.h"
#include "support/TempFolder.h"
#include "support/TestSupport.h"

namespace {

using Reply = ScriptedHttpServer::Reply;

std::string Response(const std::string& html) {
    return "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: " + std::to_string(html.size()) +
           "\r\nConnection: close\r\n\r\n" + html;
}

Reply Page(const std::string& html) { return Reply().Send(Response(html)); }

// A run of vekhost on url with the script's lines; its output.
std::string RunScript(const TempFolder& temp, const std::string& url, const std::string& script,
                      const std::string& size = "240x320") {
    temp.Write("s.txt", script);
    std::string output;
    int status = HostProcess::Run("--save-dir '" + temp.OsPath("save") + "' --font fixed --size " + size +
                                      " --script '" + temp.OsPath("s.txt") + "' '" + url + "'",
                                  output, temp.OsPath());
    EXPECT_EQ(status, 0) << output;
    return output;
}

// How many lines of the output are line.
int Count(const std::string& output, const std::string& line) {
    int n = 0;
    for (size_t at = output.find(line + "\n"); at != std::string::npos; at = output.find(line + "\n", at + 1))
        n += at == 0 || output[at - 1] == '\n';
    return n;
}

// The request head every page and submission of these runs sends.
std::string Head(const std::string& line, const ScriptedHttpServer& server) {
    return line + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(server.Port()) + "\r\n";
}

}  // namespace

// Every kind of field, filled through the script in focus order: the text
// field and the password typed into, the first check box and the second radio
// selected, the select's picker and the file dialog answered, the text area
// typed after its two lines; then the submit button. A reset field has no
// control and is sent as it stands; the radio of the same name in the
// second form is not cleared; the selects that are not touched keep the
// option their value attribute names, or else the first without a value.
TEST(HostPages, AFormOfEveryFieldKindReachesTheServerThreeWays) {
    const std::string fields =
        "<p><input type=text name=t value=\"a b\"></input></p>"
        "<p><input type=password name=pw></input></p>"
        "<p><input type=checkbox name=c value=on></input><input type=checkbox name=c2 value=off></input></p>"
        "<p><input type=radio name=r value=1 checked></input><input type=radio name=r value=2></input></p>"
        "<input type=hidden name=h value=&#x20ac;></input>"
        "<p><select name=s title=Pick><option value=x>X</option><option value=\"y&z\">Y</option></select></p>"
        "<textarea name=ta>one\ntwo</textarea>"
        "<p><input type=file name=f>Browse</input></p>"
        "<p><input type=submit name=go value=Go></input><input type=submit name=other value=No></input>"
        "<input type=reset name=rs value=Clear></input></p>"
        "<select name=s2 value=b><option value=a checked>A</option><option value=b>B</option></select>"
        "<select name=s3><option value=c checked>C</option><option>none</option></select>"
        "</form><form action=/elsewhere><input type=radio name=r value=3 checked></input></form>";
    TempFolder temp;
    temp.Write("up.txt", std::string("line\0two\r\n", 10));
    const std::string script =
        "type q&r\nkey next\ntype p w\nkey next\nkey select\nkey next\nkey next\nkey next\nkey select\n"
        "key next\nanswer 1\nkey select\nkey next\ntype three\nkey next\nkey next\nanswer " +
        temp.OsPath("up.txt") + "\nkey select\nkey next\ndump\nkey select\nwait\n";
    std::string path;  // the chosen file as the file field shows it, URL-encoded
    for (char c : temp.OsPath("up.txt")) path += c == '/' ? "%5c" : std::string(1, c);
    const std::string pairs = "t=a%20bq%26r&pw=p%20w&c=on&r=2&h=%e2%82%ac&s=y%26z&ta=one%0atwothree&f=" + path +
                              "&go=Go&rs=Clear&s2=b&s3=";
    struct Case {
        std::string form;
        std::string requestLine;
        std::string body;  // "multipart" for the parts below
    };
    const Case cases[] = {
        {"<form action=\"/submit?k=1\">", "GET /submit?k=1&" + pairs, ""},
        {"<form method=post action=/submit>", "POST /submit", pairs},
        {"<form method=post enctype=multipart/form-data action=/submit>", "POST /submit", "multipart"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        ScriptedHttpServer server({Page("<html><body>" + c.form + fields + "</body></html>"),
                                   Page("<html><body><pre>thanks</pre></body></html>")});
        std::string output = RunScript(temp, server.Url("/form.html"), script);
        EXPECT_NE(output.find("ui list-picker \"Pick\" options \"X\" \"Y\" current=0 -> 1\n"), std::string::npos)
            << output;
        EXPECT_NE(output.find("ui text-entry \"one\\ntwo\" -> 1 \"one\\ntwothree\"\n"), std::string::npos) << output;
        EXPECT_NE(output.find("focus 10 of 15: VekUCButton @0,202 20x20 \"Go\"\n"), std::string::npos) << output;
        EXPECT_NE(output.find("    CheckBox @0,40 10x12 check on \"\"\n    CheckBox @10,40 10x12 check off \"\"\n"
                              "  FlowRow @0,52 234x0 kind 0\n  FlowRow @0,52 234x12 kind 2\n"
                              "    CheckBox @0,52 10x12 radio off \"\"\n    CheckBox @10,52 10x12 radio on \"\"\n"),
                  std::string::npos)
            << output;
        EXPECT_NE(output.find("radio on \"\"\nEVT_NAVIGATE_REQUEST"), std::string::npos)
            << "the other form's radio\n" << output;
        EXPECT_EQ(Count(output, "EVT_LOAD_DONE 0"), 2) << output;
        std::vector<std::string> requests = server.Requests();
        ASSERT_EQ(requests.size(), 2u) << output;
        std::string head = Head(c.requestLine, server) + "User-Agent: Vek/100\r\nCache-control: no-cache\r\n";
        if (c.body.empty()) {
            EXPECT_EQ(requests[1], head + "Connection: close\r\nAccept-Encoding: identity\r\n\r\n");
            continue;
        }
        std::string body = c.body;
        std::string type = "application/x-www-form-urlencoded";
        if (body == "multipart") {
            const std::string prefix = "Content-Type: multipart/form-data; boundary=";
            size_t at = requests[1].find(prefix);
            ASSERT_NE(at, std::string::npos) << requests[1];
            std::string boundary = requests[1].substr(at + prefix.size(), requests[1].find('\r', at) - at -
                                                                              prefix.size());
            type = "multipart/form-data; boundary=" + boundary;
            body.clear();
            auto part = [&](const std::string& name, const std::string& value) {
                body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" +
                        value + "\r\n";
            };
            part("t", "a bq&r");
            part("pw", "p w");
            part("c", "on");
            part("r", "2");
            part("h", "\u20ac");
            part("s", "y&z");
            part("ta", "one\ntwothree");
            body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"f\"; filename=\"up.txt\"\r\n"
                    "Content-Type: text/plain\r\n\r\n" + std::string("line\0two\r\n", 10) + "\r\n";
            part("go", "Go");
            part("rs", "Clear");
            part("s2", "b");
            part("s3", "");
            body += "--" + boundary + "--\r\n";
        }
        EXPECT_EQ(requests[1], head + "Content-Type: " + type + "\r\nContent-Length: " +
                                   std::to_string(body.size()) +
                                   "\r\nConnection: close\r\nAccept-Encoding: identity\r\n\r\n" + body);
    }
}

// Links on a page from nginx: followed with the select key and with the
// pen; a "#" link moves the focus to the named link further down and
// scrolls to it without a load; a link with a command, an href and a
// question asks before each and acts on the yes alone.
TEST(HostPages, LinksFollowByKeyAndPenAndAskFirst) {
    if (!NginxServer::Available()) GTEST_SKIP() << "nginx is not installed";
    NginxServer nginx;
    std::string lines;
    for (int i = 1; i <= 10; ++i) lines += std::to_string(i) + "\n";
    nginx.WriteFile("links.html", "<html><body><p><a href=b.html>To B</a></p><p><a href=#end>Down</a></p><pre>" +
                                      lines + "</pre><p><a name=end href=b.html onclick=cmd enquiry=Sure?>End</a>"
                                              "</p></body></html>");
    nginx.WriteFile("b.html", "<html><body><pre>b</pre></body></html>");
    std::string error;
    ASSERT_TRUE(nginx.Start(error)) << error;
    const std::string b = nginx.Url("/b.html");
    const std::string followed = "EVT_NAVIGATE_URL \"" + b + "\"\nEVT_NAVIGATE_START \"" + b + "\"\n";
    struct Case {
        std::string script;
        std::string expected;  // a piece of the output
        int loads;             // pages started
    };
    const Case cases[] = {
        {"key select\nwait\n", followed, 2},
        {"pen 5,5\nwait\n", followed, 2},
        {"key next\nkey select\ndump\n",
         "EVT_FOCUS_OUT \"\"\nEVT_FOCUS_IN \"\"\nfocus 2 of 3: TextLabel @0,64 22x16 \"End\"\nscroll 0,128\n", 1},
        {"key next\nkey next\nanswer no\nanswer no\nkey select\nanswer yes\nanswer no\nkey select\n"
         "answer yes\nanswer yes\nkey select\nwait\n",
         "ui message-box \"Sure?\" arg4=2 -> 0\nui message-box \"Sure?\" arg4=2 -> 0\n"
         "ui message-box \"Sure?\" arg4=2 -> 1\nEVT_COMMAND \"cmd\"\nui message-box \"Sure?\" arg4=2 -> 0\n"
         "ui message-box \"Sure?\" arg4=2 -> 1\nEVT_COMMAND \"cmd\"\nui message-box \"Sure?\" arg4=2 -> 1\n" + followed,
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        TempFolder temp;
        std::string output = RunScript(temp, nginx.Url("/links.html"), c.script, "120x80");
        EXPECT_NE(output.find(c.expected), std::string::npos) << output;
        EXPECT_EQ(Count(output, "EVT_LOAD_DONE 0"), c.loads) << output;
        EXPECT_EQ(Count(output, "EVT_NAVIGATE_START \"" + b + "\""), c.loads - 1) << output;
    }
}

// A redirect tag sends its page on once; an event tag fires once when its
// time has passed on the host's clock, also while the page it asked for is
// still coming (the server takes its time), and never after a load from
// its page was stopped.
TEST(HostPages, RedirectAndEventTagsActOnce) {
    const std::string event = "<html><body><event href=b.html timeout=500></event><pre>e</pre></body></html>";
    struct Case {
        std::string page;
        std::string script;  // "%C%" stands for the slow page's URL
        int toB;             // loads of the page the tags name
        int done;            // loads that ended
    };
    const Case cases[] = {
        {"<html><body><redirect href=b.html></redirect><pre>r</pre></body></html>", "wait\n", 1, 1},
        {event, "tick 40\n", 0, 1},
        {event, "tick 40\ntick 60\nwait\n", 1, 2},
        {event, "navigate %C%\nstop\ntick 100\n", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page + " " + c.script);
        ScriptedHttpServer server(
            {Page(c.page), Reply().Pause(300).Send(Response("<html><body><pre>b</pre></body></html>"))});
        std::string script = c.script;
        if (size_t at = script.find("%C%"); at != std::string::npos) script.replace(at, 3, server.Url("/c.html"));
        TempFolder temp;
        std::string output = RunScript(temp, server.Url("/a.html"), script);
        EXPECT_EQ(Count(output, "EVT_NAVIGATE_START \"" + server.Url("/b.html") + "\""), c.toB) << output;
        EXPECT_EQ(Count(output, "EVT_LOAD_DONE 0"), c.done) << output;
    }
}
