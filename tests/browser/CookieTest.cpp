// Cookies in memory: the Set-Cookie parser, the jars by host and port, the
// lifetime checks and the Cookie request line.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "CookieFixture.h"
#include "browser/CookieManager.h"
#include "core/host/ByteBuffer.h"
#include "support/TestSupport.h"
#include "zelcore/ZelStrings.h"

namespace {

// An Expires is kept as received, so tests can compare the parsed text with this directly.
const char* const kFuture = "Wed, 09-Nov-2099 23:12:40 GMT";

// When taken is false, name and value are not compared; note is shown when a check fails.
struct ParseCase {
    const char* text;
    bool taken;
    const char* name;
    const char* value;
    const char* note;
};

// Pieces are trimmed at their ends but not around the equals sign: "  a = b " becomes "a = b",
// which splits into "a " and " b". CR and LF are refused in names and values, because a pair is
// later written into a request line, where a break would start another header.
const ParseCase kParseCases[] = {
    {"SID=x; Path=/; Expires=Wed, 09-Nov-2099 23:12:40 GMT", true, "SID", "x", "the comma stays in the date"},
    {"sid=abc; Path=/; HttpOnly", true, "sid", "abc", "an unknown bare attribute"},
    {"sid=abc; SameSite=Lax; Priority=High; Partitioned", true, "sid", "abc", "unknown attributes with values"},
    {"a=1; b=2", true, "a", "1", "the first pair is the cookie"},
    {"HttpOnly; sid=1", true, "sid", "1", "a bare name is no cookie"},
    {"Path=/; sid=1", true, "sid", "1", "attributes may come first"},
    {"a=b=c", true, "a", "b=c", "the value runs past a second ="},
    {"a=", true, "a", "", "an empty value"},
    {"  a = b ;path=/", true, "a ", " b", "blanks stay around the ="},
    {"id=a\tb", true, "id", "a\tb", "other white space is kept"},
    {"x=1;;; ;", true, "x", "1", "empty pieces"},
    {"Path=/x", false, "", "", "attributes only"},
    {"path=/x; DOMAIN=h", false, "", "", "attribute names in any case"},
    {"=abc", false, "", "", "no name"},
    {"", false, "", "", "nothing"},
    {"x=a\rb", false, "", "", "a CR in the value"},
    {"x=a\nb", false, "", "", "an LF in the value"},
    {"x\r=1", false, "", "", "a CR in the name"},
};

// GoogleTest finds this overload by its name and prints the header text for a row; otherwise it
// would dump the struct's bytes.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.text; }

class CookieParse : public ::testing::TestWithParam<ParseCase> {};

std::vector<std::string> Lines(const ZelStrings& lines) {
    std::vector<std::string> out;
    for (int32_t i = 0; i < lines.GetCount(); ++i) out.push_back(ToUtf8(*lines.GetAt(i)));
    return out;
}

ZelStrings MakeLines(const std::vector<std::string>& texts) {
    ZelStrings lines;
    for (const std::string& t : texts) lines.Add(Z(t));
    return lines;
}

// Each value gets a header line of its own, closed by CR LF, after a status line that the jar has
// to pass over.
std::string SetCookieBlock(const std::vector<std::string>& values) {
    std::string block = "HTTP/1.1 200 OK\r\n";
    for (const std::string& v : values) block += "Set-Cookie: " + v + "\r\n";
    return block;
}

// The request line the jar writes for a request with no lines of its own.
std::string RequestLine(CookieJar& jar, bool overHttps = false) {
    ZelStrings lines;
    jar.AddCookieHeader(lines, overHttps);
    // A jar with nothing to send adds no line at all, which shows here as empty text.
    return lines.GetCount() ? ToUtf8(*lines.GetAt(0)) : "";
}

}  // namespace

TEST_P(CookieParse, TakesTheFirstPairAndKnownAttributes) {
    const ParseCase& c = GetParam();
    Cookie cookie;
    EXPECT_EQ(cookie.Parse(Z(c.text)), c.taken) << c.note;
    // A refused text has no name or value to compare.
    if (!c.taken) return;
    EXPECT_EQ(ToUtf8(cookie.name), c.name) << c.note;
    EXPECT_EQ(ToUtf8(cookie.value), c.value) << c.note;
}

INSTANTIATE_TEST_SUITE_P(Table, CookieParse, ::testing::ValuesIn(kParseCases));

TEST(Cookie, ParseSetsEveryAttribute) {
    Cookie c;
    // The attributes stand in one text to show that none swallows the next. Expires comes last,
    // with the comma inside its date.
    ASSERT_TRUE(c.Parse(u"n=v; Comment=c; CommentURL=http://u/; Discard; Domain=.h; Max-Age=60; Path=/p; "
                        u"Port=\"80\"; Secure; Version=1; Expires=Wed, 09-Nov-2099 23:12:40 GMT"));
    EXPECT_EQ(c.comment, ZelString(u"c"));
    EXPECT_EQ(c.commentUrl, ZelString(u"http://u/"));
    EXPECT_EQ(c.discard, 1);
    EXPECT_EQ(c.domain, ZelString(u".h"));
    EXPECT_EQ(c.maxAge, 60u);
    EXPECT_TRUE(c.maxAgeGiven);
    EXPECT_EQ(c.path, ZelString(u"/p"));
    // The quotes belong to the stored port; they are not stripped.
    EXPECT_EQ(c.port, ZelString(u"\"80\""));
    EXPECT_TRUE(c.secureOnly);
    // A bare Secure has no text of its own, so the flag carries the meaning. With secure=yes,
    // below, both the text and the flag are set.
    EXPECT_TRUE(c.secure.IsEmpty());
    EXPECT_EQ(c.version, ZelString(u"1"));
    EXPECT_EQ(ToUtf8(c.expires), kFuture);

    Cookie plain;
    ASSERT_TRUE(plain.Parse(u"n=v; secure=yes; max-age=-1"));
    EXPECT_EQ(plain.secure, ZelString(u"yes"));
    EXPECT_TRUE(plain.secureOnly);
    EXPECT_EQ(plain.maxAge, 0u) << "a negative max-age ends the cookie";
    Cookie fresh;
    ASSERT_TRUE(fresh.Parse(u"n=v"));
    EXPECT_EQ(fresh.maxAge, Cookie::kDefaultMaxAge);
    EXPECT_FALSE(fresh.maxAgeGiven);
    EXPECT_FALSE(fresh.secureOnly);
    EXPECT_EQ(fresh.discard, 0);

    // The length has to be given, since the text would otherwise end at the NUL and parse as n=a.
    // The five characters are n, =, a, NUL and b.
    ZelString nul(u"n=a\0b", 5);
    EXPECT_FALSE(fresh.Parse(nul)) << "a NUL in the value";
}

TEST(Cookie, LifetimeOnTheClockAndTheDate) {
    CookieClock clock;
    struct LifeCase {
        const char* setCookie;
        uint64_t later;  // ms after it was set
        bool valid;
    };
    // The limit is inclusive: Max-Age=0 still holds at 0 ms and ends at 1 ms. Thirty days make
    // 2,592,000,000 ms, more than a signed 32-bit number holds, and fifty days make 4,320,000,000
    // ms, more than an unsigned one. Two-digit years split between 69 and 70: 69 is read as 2069,
    // 70 as 1970. Whichever of Max-Age and Expires ends first decides, as the last row shows.
    const LifeCase cases[] = {
        {"a=1; Max-Age=0", 0, true},
        {"a=1; Max-Age=0", 1, false},
        {"a=1; Max-Age=2592000", 2592000000ull, true},  // 30 days: no 32-bit product
        {"a=1; Max-Age=2592000", 2592000001ull, false},
        {"a=1", 50ull * 86400 * 1000, true},  // past the 32-bit timer's wrap
        {"a=1", uint64_t(Cookie::kDefaultMaxAge) * 1000 + 1, false},
        {"a=1; Discard", 0, false},
        {"a=1; Expires=Wed, 09-Nov-2099 23:12:40 GMT", 0, true},
        {"a=1; Expires=Sun, 06 Nov 1994 08:49:37 GMT", 0, false},
        {"a=1; Expires=Sun Nov  6 08:49:37 2094", 0, true},
        {"a=1; Expires=soon", 0, false},                               // does not parse: past
        {"a=1; Expires=Sun, 6 Nov 2094 08:49:37 GMT", 0, false},       // one-digit day does not parse
        {"a=1; Expires=Sunday, 06-Nov-94 08:49:37 GMT", 0, false},     // 1994
        {"a=1; Expires=Friday, 31-Dec-49 23:59:59 GMT", 0, true},      // 2049
        {"a=1; Expires=Thursday, 31-Dec-69 23:59:59 GMT", 0, true},    // 2069
        {"a=1; Expires=Wednesday, 31-Dec-70 23:59:59 GMT", 0, false},  // 1970
        {"a=1; Expires=Wednesday, 09-Nov-2099 23:12:40 GMT", 0, true},
        {"a=1; Max-Age=60; Expires=Sun, 06 Nov 1994 08:49:37 GMT", 0, false},
    };
    for (const LifeCase& c : cases) {
        // Earlier rows have moved the clock, so each one starts again from the same value above
        // the 32-bit range.
        CookieClock::now = 0x100000000ull + 5000;
        Cookie cookie;
        ASSERT_TRUE(cookie.Parse(Z(c.setCookie)));
        // The cookie exists before the clock moves, so later is exactly its age when it is
        // checked.
        CookieClock::now += c.later;
        EXPECT_EQ(cookie.IsValid(), c.valid) << c.setCookie << " after " << c.later << " ms";
    }
}

TEST(CookieJar, SetCookiesTakesEveryHeaderLine) {
    struct BlockCase {
        std::string block;
        int32_t result;
        const char* jar;
    };
    // A header counts only when its name starts the line, in any case; the same words inside
    // another header's value, after a leading blank or as Set-Cookie2 are passed over. A repeated
    // name takes the last value but keeps its first place. An unfinished Set-Cookie line returns
    // -1 while cookies before it stay, whereas a cookie that fails to parse, such as one with a
    // lone LF, is skipped and the result is still 0.
    const BlockCase cases[] = {
        {SetCookieBlock({"a=1", "a=2"}), 0, "a=2"},
        {SetCookieBlock({"a=1", "b=2", "a=3; Path=/"}), 0, "a=3 b=2"},  // a keeps its place
        {"HTTP/1.1 200 OK\r\nset-cookie: a=1\r\nSET-COOKIE:b=2\r\nSet-Cookie:\t c=3\r\n", 0, "a=1 b=2 c=3"},
        {"HTTP/1.1 200 OK\r\nX-Echo: Set-Cookie: evil=1\r\n", 0, ""},
        {"HTTP/1.1 302 Found\r\nLocation: /x?Set-Cookie: evil=1\r\n\r\n", 0, ""},
        {"HTTP/1.1 200 OK\r\nSet-Cookie2: a=1\r\n Set-Cookie: b=1\r\n", 0, ""},
        {SetCookieBlock({"Path=/x", "sid=abc; Path=/; HttpOnly"}), 0, "sid=abc"},
        {"HTTP/1.1 200 OK\r\nSet-Cookie: a=1\r\nSet-Cookie: b=2", -1, "a=1"},  // the last line has no CR LF
        {"HTTP/1.1 200 OK\r\nSet-Cookie: a=1\r\nX-Tail: no break", 0, "a=1"},
        {"Set-Cookie: a=1\nSet-Cookie: b=2\r\n", 0, ""},  // a lone LF is inside the value
        {"", 0, ""},
    };
    for (const BlockCase& c : cases) {
        // Each row gets its own jar, so that cookies of one block cannot show up in the next.
        CookieJar jar(u"h.ckex");
        EXPECT_EQ(jar.SetCookies(Z(c.block)), c.result) << c.block;
        EXPECT_EQ(JarText(jar), c.jar) << c.block;
    }
}

TEST(CookieJar, RequestLineFromTheJar) {
    CookieClock clock;
    CookieJar jar(u"h.ckex");
    EXPECT_EQ(RequestLine(jar), "") << "no line without cookies";
    // One cookie for each rule: a short life, no limit given, secure only, and already expired.
    jar.SetCookies(Z(SetCookieBlock({"a=1; Max-Age=1", "b=2", "s=3; Secure", "old=4; Expires=Sun, 06 Nov 1994 08:49:37 GMT"})));
    EXPECT_EQ(RequestLine(jar), "Cookie: a=1; b=2") << "secure only over https, never an expired one";
    EXPECT_EQ(RequestLine(jar, true), "Cookie: a=1; b=2; s=3");
    // Max-Age=1 lasts 1000 ms, so 1001 ms is the first moment at which a is gone and b opens the
    // line.
    CookieClock::now += 1001;
    EXPECT_EQ(RequestLine(jar), "Cookie: b=2") << "no \";\" before the first pair";

    CookieJar gone(u"g.ckex");
    // The jar holds x, yet nothing in it may be sent, so no empty Cookie line must appear and the
    // other lines stay as they are.
    gone.SetCookies(Z(SetCookieBlock({"x=1; Discard"})));
    ZelStrings lines = MakeLines({"Accept: */*"});
    gone.AddCookieHeader(lines, false);
    EXPECT_EQ(Lines(lines), std::vector<std::string>{"Accept: */*"});
}

TEST(CookieJar, RequestLinesMergeIntoTheJar) {
    CookieClock clock;
    CookieJar jar(u"h.ckex");
    // The jar starts empty: pairs that the caller put into the request are stored in it and come
    // back out in the line it writes.
    ZelStrings lines = MakeLines({"Cookie: x=1; y=2"});
    EXPECT_EQ(jar.AddCookieHeader(lines, false), 0);
    EXPECT_EQ(Lines(lines), std::vector<std::string>{"Cookie: x=1; y=2"});
    EXPECT_EQ(JarText(jar), "x=1 y=2");

    // Every Cookie line is merged and one line goes out, where the first was.
    jar.SetCookies(Z(SetCookieBlock({"s=1; Max-Age=5"})));
    // The jar holds x, y and s. The request gives s the value 9 in place, then adds z, w and ok at
    // the end. The piece without an equals sign is dropped, and so is the one with a CR, but ok
    // after it is still taken.
    lines = MakeLines({"A: 1", "cookie: s=9;bare; z=3", "B: 2", "COOKIE:w=4", "Cookie: bad\r=1; ok=5"});
    jar.AddCookieHeader(lines, false);
    // The merged line takes index 1, where the first Cookie line stood, and the two later ones are
    // removed.
    EXPECT_EQ(Lines(lines), (std::vector<std::string>{"A: 1", "Cookie: x=1; y=2; s=9; z=3; w=4; ok=5", "B: 2"}));
    // Index 2 is s, which had Max-Age=5 from the response and must not fall back to the default.
    EXPECT_EQ(jar.GetCookieList()[2].maxAge, 5u) << "a request pair changes only the value";

    // A Cookie line with nothing to send goes.
    CookieJar empty(u"e.ckex");
    // The second line checks that the whole header name is compared, not just its beginning.
    lines = MakeLines({"Cookie: ", "Cookie-Like: x=1"});
    empty.AddCookieHeader(lines, false);
    EXPECT_EQ(Lines(lines), std::vector<std::string>{"Cookie-Like: x=1"});
}

TEST(CookieManager, JarFileNames) {
    struct NameCase {
        const char* url;
        const char* file;
    };
    // The host is put in lower case, user data before the @ is dropped, and an underscore joins
    // the port. Characters unfit for the name become underscores one by one: [::1]:8080 gives
    // three, then 1, then two, then 8080. An escape such as %41 is not decoded. Without a proper
    // scheme, a host or a numeric port the name is empty, and a URL inside a query is not picked
    // up.
    const NameCase cases[] = {
        {"http://h/x", "h.ckex"},
        {"http://h:81/x", "h_81.ckex"},
        {"HTTPS://WWW.Example.COM", "www.example.com.ckex"},
        {"http://h?x=1", "h.ckex"},
        {"http://h#f", "h.ckex"},
        {"http://h\\x", "h.ckex"},
        {"http://h:/", "h.ckex"},
        {"http://user:pw@host:8080/", "host_8080.ckex"},
        {"http://[::1]:8080/", "___1__8080.ckex"},
        {"http://ho st%41/", "ho_st_41.ckex"},
        {"x-y.z+1://h/", "h.ckex"},
        {"http:///", ""},
        {"http://", ""},
        {"http://user@/", ""},
        {"http://h:8a/", ""},
        {"http://.h/", ""},
        {"http://[::1/", ""},
        {"/x?u=http://victim/", ""},
        {"h/x", ""},
        {"://h/", ""},
        {"1http://h/", ""},
        {"", ""},
    };
    for (const NameCase& c : cases) EXPECT_EQ(ToUtf8(CookieManager::JarFileName(Z(c.url))), c.file) << c.url;
    // 200 characters is the longest host accepted. One more gives an empty name rather than a
    // shortened one, which two long hosts could share.
    std::string host(200, 'a');
    EXPECT_EQ(ToUtf8(CookieManager::JarFileName(Z("http://" + host + "/"))), host + ".ckex");
    EXPECT_EQ(ToUtf8(CookieManager::JarFileName(Z("http://" + host + "a/"))), "");
}

TEST(CookieManager, JarsByHostAndPort) {
    CookieManager store;
    // Path=/a does not limit where the cookie goes: it is sent for /other/path below.
    EXPECT_EQ(store.SetCookies(u"http://h/a/page", Z(SetCookieBlock({"a=1; Path=/a"}))), 0);
    EXPECT_EQ(store.SetCookies(u"http://h:81/", Z(SetCookieBlock({"p=81"}))), 0);
    EXPECT_EQ(store.SetCookies(u"/relative", Z(SetCookieBlock({"r=1"}))), -1);
    // The port separates h from h:81, and the refused relative URL has left no jar behind.
    EXPECT_EQ(store.GetJarCount(), 2);

    ZelStrings lines;
    store.AddCookieHeader(u"https://H/other/path?q", lines);  // another path and scheme: the same jar
    EXPECT_EQ(Lines(lines), std::vector<std::string>{"Cookie: a=1"});
    // Without this the Cookie line from h would still be in the list and would be merged into the
    // jar of h:81.
    lines.RemoveAll(0);
    store.AddCookieHeader(u"http://h:81/", lines);
    EXPECT_EQ(Lines(lines), std::vector<std::string>{"Cookie: p=81"});
    lines = MakeLines({"Cookie: keep=1"});
    store.AddCookieHeader(u"no-host", lines);
    EXPECT_EQ(Lines(lines), std::vector<std::string>{"Cookie: keep=1"}) << "no jar: the lines stay";
    // Asking for a URL without a host does not create a jar either.
    EXPECT_EQ(store.GetJarCount(), 2);
}

TEST(CookieManager, HostGettersTakeHttpUrls) {
    CookieManager store;
    // a can be read under both schemes, s only over https, and d under neither because of its
    // Discard.
    store.SetCookies(u"http://h/", Z(SetCookieBlock({"a=1", "s=2; Secure", "d=3; Discard"})));
    // The marker shows whether a call wrote to its output; after the failures below it must still
    // be there.
    ZelString value = u"unchanged";
    EXPECT_EQ(store.GetCookie(u"HTTP://h/", u"a", value), 0) << "the scheme in any case";
    EXPECT_EQ(value, ZelString(u"1"));
    value = u"unchanged";
    for (const char16_t* url : {u"ftp://h/", u"http://", u"https://", u"h/"})
        EXPECT_EQ(store.GetCookie(url, u"a", value), -1) << ToUtf8(url);
    EXPECT_EQ(store.GetCookie(u"http://h/", u"A", value), -1) << "names are case-sensitive";
    EXPECT_EQ(store.GetCookie(u"http://h/", u"d", value), -1);
    EXPECT_EQ(store.GetCookie(u"http://h/", u"s", value), -1) << "secure over http";
    EXPECT_EQ(value, ZelString(u"unchanged"));
    EXPECT_EQ(store.GetCookie(u"https://h/", u"s", value), 0);
    // The http and https calls share one jar, and the refused URLs have added none.
    EXPECT_EQ(store.GetJarCount(), 1);

    CookieValueList list;
    // An entry of the caller's own goes in first, to show that GetCookies adds behind it.
    CookieValue& first = list.GetAt(list.AddEmpty(1));
    first.name = u"mine";
    EXPECT_EQ(store.GetCookies(u"https://h/", list), 0);
    // One entry was there, and https yields a and s but not the discarded d, which makes three.
    ASSERT_EQ(list.GetCount(), 3) << "appended, not emptied first";
    EXPECT_EQ(list.GetAt(1).name, ZelString(u"a"));
    EXPECT_EQ(list.GetAt(2).name, ZelString(u"s"));
    EXPECT_EQ(store.GetCookies(u"ftp://h/", list), -1);
}

TEST(CookieManager, ReadCookieTakesTwelveStrings) {
    // The strings have no labels, so their position decides: the checks below find the name first,
    // the value second, Max-Age seventh, the port ninth and Expires twelfth. The strings argument
    // cuts the list short.
    auto serialized = [](const char* name, const char* value, const char* maxAge, int32_t strings) {
        ByteBuffer b;
        const char* texts[12] = {name, value, "c", "u", "0", "d", maxAge, "/", "80", "", "1", kFuture};
        for (int32_t i = 0; i < strings; ++i) b.WriteString(Z(texts[i]));
        return b;
    };
    CookieManager store;
    ByteBuffer whole = serialized("n", "v", "60", 12);
    EXPECT_EQ(store.ReadCookie(u"http://h/", whole), 0);
    // Kept as a reference to the jar's own cookie, so these checks come before the next read
    // changes that jar.
    const Cookie& c = store.GetJar(0).GetCookieList().at(0);
    EXPECT_EQ(c.value, ZelString(u"v"));
    EXPECT_EQ(c.maxAge, 60u);
    EXPECT_EQ(c.port, ZelString(u"80"));
    EXPECT_EQ(ToUtf8(c.expires), kFuture);
    // The same name with another value and no Max-Age: the 60 from before must give way to the
    // default rather than linger.
    ByteBuffer again = serialized("n", "w", "", 12);
    EXPECT_EQ(store.ReadCookie(u"https://h/", again), 0);
    EXPECT_EQ(JarText(store.GetJar(0)), "n=w") << "merged by name";
    EXPECT_EQ(store.GetJar(0).GetCookieList().at(0).maxAge, Cookie::kDefaultMaxAge) << "an empty max-age is none";

    // Four ways to be refused: one string too few, a line break in the value, a semicolon that
    // would split it into two pairs, and an empty name.
    ByteBuffer cut = serialized("m", "v", "60", 11);
    ByteBuffer injected = serialized("m", "v\r\nX-Evil: 1", "60", 12);
    ByteBuffer split = serialized("m", "v; evil=1", "60", 12);
    ByteBuffer nameless = serialized("", "v", "60", 12);
    for (ByteBuffer* bad : {&cut, &injected, &split, &nameless}) EXPECT_EQ(store.ReadCookie(u"http://h/", *bad), -1);
    // The content is in order this time, so only the scheme can be the reason for the -1.
    ByteBuffer other = serialized("n", "v", "60", 12);
    EXPECT_EQ(store.ReadCookie(u"ftp://h/", other), -1);
    // None of the refused reads has left a trace: no m was added and n keeps its value.
    EXPECT_EQ(JarText(store.GetJar(0)), "n=w");
}
