/*
 * Drives a fetch session by hand, without a connection: a test starts it, takes its request as
 * bytes, delivers replies and compares the answers with a log of callbacks. One Recorder is both
 * owner and listener, so the log also shows the order between the two kinds of call. The order
 * Start, Request, Deliver matters, because a session that has not asked yet turns replies away.
 * The tests cover complete exchanges first, then damaged, empty, failed and cancelled ones.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/PackedDateTime.h"
#include "core/host/SessionListener.h"
#include "net/FetchOwner.h"
#include "net/FetchSession.h"
#include "support/PrivateServer.h"
#include "zelcore/ZelRef.h"

namespace {

// Records what the session tells its stream, by name.
class Recorder final : public FetchOwner, public SessionListener {
public:
    // The packed date is logged as a plain decimal number, so expected entries are built with
    // to_string from the same constant.
    void SetResourceInfo(const PackedDateTime& date, int32_t total) override {
        log.push_back("info " + std::to_string(date.date) + " " + std::to_string(total));
    }
    // The recorder fills no buffer; setting prepares to false plays a held copy that cannot be
    // read.
    bool PreparePartialFile(const PackedDateTime&, bool resumed) override {
        log.push_back(resumed ? "prepare resumed" : "prepare");
        return prepares;
    }
    void OnProgress(bool complete) override { log.push_back(complete ? "complete" : "progress"); }
    void ServeCachedFile() override { log.push_back("cached"); }
    int32_t OnSessionEvent(int32_t, int32_t code, int32_t detail) override {
        if (code == SESSION_ENDED) log.push_back("ended");
        // Every error detail other than a refusal is logged as damaged.
        if (code == SESSION_ERROR) log.push_back(detail == SESSION_ERR_REFUSED ? "refused" : "damaged");
        return 0;
    }
    std::vector<std::string> log;
    bool prepares = true;
};

// Writes each number as four bytes, lowest first: 117 becomes 75 00 00 00 in hex. The cast to
// unsigned keeps the shifts well defined for negative values such as -1.
std::string Words(std::initializer_list<int32_t> words) {
    std::string out;
    for (int32_t v : words)
        for (int i = 0; i < 4; ++i) out += char(uint8_t(uint32_t(v) >> (8 * i)));
    return out;
}

// Date and time are the same in every reply. A test that passes its own count can make the header
// disagree with the data that follows, such as a count of 10 before 5 bytes.
std::string Reply(int32_t status, int32_t part, int32_t length, const std::string& data, int32_t count = PrivateServer::kDataSize) {
    return PrivateServer::Reply(status, 0x07EA0511, 1000, part, length, data, count);
}

class FetchSessionTest : public ::testing::Test {
protected:
    // resume is the number of bytes the client claims to hold already; with 0 the session asks for
    // everything. Adopt takes over the reference that Create returns.
    ZelRef<FetchSession> Make(const char16_t* path, PackedDateTime date = {}, int32_t resume = 0) {
        auto s = ZelRef<FetchSession>::Adopt(FetchSession::Create(0, &recorder, &recorder, &date, resume));
        s->SetPath(path);
        return s;
    }
    std::string Request(FetchSession& s) {
        const uint8_t* data = nullptr;
        int32_t n = 0;
        if (s.GetRequest(&data, &n) != MessageSession::kRequestReady) return "none";
        // The bytes are copied out, so the result does not depend on what the session does with
        // its buffer afterwards.
        return std::string(reinterpret_cast<const char*>(data), size_t(n));
    }
    int32_t Deliver(FetchSession& s, const std::string& m) {
        return s.OnReply(reinterpret_cast<const uint8_t*>(m.data()), int32_t(m.size()));
    }
    Recorder recorder;
};

TEST_F(FetchSessionTest, RequestsAndContinuationsAreByteExact) {
    auto s = Make(u"x");
    EXPECT_EQ(Request(*s), "none");  // not started
    EXPECT_EQ(s->Start(), 1);
    EXPECT_EQ(s->GetCapacity(), 16384);
    // The length word counts UTF-16 units, not bytes. "x" takes 2 bytes and is padded to 4; then
    // come date, time, 0, the held size and 0.
    EXPECT_EQ(Request(*s), Words({1}) + std::string("x\0\0\0", 4) + Words({0, 0, 0, 0, 0}));
    EXPECT_EQ(Request(*s), "none");  // once

    PackedDateTime date;
    date.date = 0x07EA0511;
    date.time = 12345;
    auto c = Make(u"ab/c", date, 77);
    c->Start();
    // Four units fill 8 bytes, already a multiple of 4, so no padding follows.
    std::string path = std::string("a\0b\0/\0c\0", 8);
    EXPECT_EQ(Request(*c), Words({4}) + path + Words({0x07EA0511, 12345, 0, 77, 0}));
    // Resumed after the client's 77 bytes; 40 of 100 come, a continuation is due.
    EXPECT_EQ(Deliver(*c, Reply(1, 0, 100, std::string(40, 'a'))), MessageSession::kRequestReady);
    // The first number is the position reached: 77 held bytes plus 40 received make 117.
    EXPECT_EQ(Request(*c), Words({117, 0}));
    // Part 2 announces more data without a new request, part 0 asks for a continuation and part 1
    // is the last.
    EXPECT_EQ(Deliver(*c, Reply(1, 2, 0, std::string(30, 'b'))), MessageSession::kMoreComing);
    EXPECT_EQ(Deliver(*c, Reply(1, 1, 0, std::string(30, 'c'))), MessageSession::kEnded);
    EXPECT_EQ(c->GetReceived(), 177);
    // The length in a resumed reply counts only what is still to come, so the total is 77 + 100.
    EXPECT_EQ(c->GetTotal(), 177);
    // The comparison starts at 77 because the recorder left the held bytes unfilled; new data must
    // land right behind them.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(c->GetBuffer()) + 77, 100),
              std::string(40, 'a') + std::string(30, 'b') + std::string(30, 'c'));
    // The last part is told as complete only, without a progress call of its own.
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"info " + std::to_string(0x07EA0511) + " 177",
                                                      "prepare resumed", "progress", "progress", "complete"}));
}

TEST_F(FetchSessionTest, FirstRepliesEndAsTheServerSays) {
    struct Case {
        const char* name;
        std::string reply;
        int32_t answer;
        std::vector<std::string> log;
    };
    std::string info = "info " + std::to_string(0x07EA0511);
    // Each session offers 5 held bytes. Status 0 ignores them and starts afresh, so the total is
    // the plain length; status 1 with no data means the copy is current. A last part with 90 of
    // 100 bytes is logged as ended, not as damaged.
    std::vector<Case> cases = {
        {"whole", Reply(0, 1, 10, "0123456789"), 0, {info + " 10", "prepare", "complete"}},
        {"current", Reply(1, 1, 0, ""), 0, {"cached"}},
        {"refused", Words({-1}), 0, {"refused"}},
        {"short last part", Reply(0, 1, 100, std::string(90, 'x')), 0, {info + " 100", "prepare", "ended"}},
    };
    for (const Case& c : cases) {
        // The recorder is shared by all cases, so entries of the previous one must go first.
        recorder.log.clear();
        auto s = Make(u"p", {}, 5);
        s->Start();
        Request(*s);
        EXPECT_EQ(Deliver(*s, c.reply), c.answer) << c.name;
        EXPECT_EQ(recorder.log, c.log) << c.name;
        // The session has ended: a further reply is not expected.
        EXPECT_EQ(Deliver(*s, Reply(0, 1, 1, "z")), MessageSession::kUnexpected) << c.name;
    }
}

TEST_F(FetchSessionTest, RepliesOutsideTheExchangeAreUnexpected) {
    auto s = Make(u"p");
    EXPECT_EQ(Deliver(*s, Reply(0, 1, 1, "z")), MessageSession::kUnexpected);  // not started
    s->Start();
    // Start alone is not enough: until the request has been taken, a reply answers nothing.
    EXPECT_EQ(Deliver(*s, Reply(0, 1, 1, "z")), MessageSession::kUnexpected);  // nothing asked yet
    EXPECT_TRUE(recorder.log.empty());
}

// Every damaged reply ends the session as damaged, and nothing is copied
// past the message or the buffer (the sanitizers watch).
TEST_F(FetchSessionTest, DamagedRepliesEndTheSession) {
    struct Case {
        const char* name;
        std::vector<std::string> replies;  // the last one is the damaged one
    };
    // With 5 bytes held, a length of kMaxTotal - 2 is under the cap by itself but gives a total of
    // kMaxTotal + 3. In the two-reply case 4 bytes fill the total and the fifth is the damage.
    std::vector<Case> cases = {
        {"no header", {Words({0, 0, 0})}},
        {"three bytes", {std::string("\0\0\0", 3)}},
        {"count past the message", {Reply(0, 1, 10, "01234", 10)}},
        {"negative count", {Reply(0, 1, 10, "", -5)}},
        {"negative length", {Reply(0, 1, -1, "")}},
        {"total over the cap", {Reply(0, 0, FetchSession::kMaxTotal + 1, "")}},
        {"resumed total over the cap", {Reply(1, 0, FetchSession::kMaxTotal - 2, "")}},
        {"more than the total", {Reply(0, 0, 4, "0123"), Reply(0, 1, 0, "4")}},
        {"more than the total at once", {Reply(0, 1, 4, "01234")}},
        {"unknown part", {Reply(0, 7, 4, "0")}},
    };
    for (const Case& c : cases) {
        recorder.log.clear();
        auto s = Make(u"p", {}, 5);
        s->Start();
        Request(*s);
        // The leading replies only set the scene; their answers are not checked.
        for (size_t i = 0; i + 1 < c.replies.size(); ++i) Deliver(*s, c.replies[i]);
        // Damage answers kEnded, unlike a reply out of turn, which answers kUnexpected and leaves
        // the log alone.
        EXPECT_EQ(Deliver(*s, c.replies.back()), MessageSession::kEnded) << c.name;
        ASSERT_FALSE(recorder.log.empty()) << c.name;
        EXPECT_EQ(recorder.log.back(), "damaged") << c.name;
        EXPECT_EQ(s->GetState(), FetchSession::kDone) << c.name;
    }
}

TEST_F(FetchSessionTest, EmptyPartsAreBounded) {
    auto s = Make(u"p");
    s->Start();
    Request(*s);
    // One byte of 10 arrives first, so the session is midway and still has something to wait for.
    ASSERT_EQ(Deliver(*s, Reply(0, 2, 10, "0")), MessageSession::kMoreComing);
    int32_t answer = MessageSession::kMoreComing;
    int parts = 0;
    while (answer == MessageSession::kMoreComing && parts < 1000) {
        // Empty parts alternate between 0 and 2, so both kinds must count towards the same limit.
        // The bound of 1000 keeps the loop finite if no limit applies.
        answer = Deliver(*s, Reply(0, parts % 2 ? 2 : 0, 0, ""));
        // A due continuation is treated like more coming, so that the loop goes on.
        if (answer == MessageSession::kRequestReady) answer = MessageSession::kMoreComing;
        ++parts;
    }
    EXPECT_EQ(answer, MessageSession::kEnded);
    // kMaxEmptyParts empty parts are still accepted; the next one ends the session.
    EXPECT_EQ(parts, FetchSession::kMaxEmptyParts + 1);
    EXPECT_EQ(recorder.log.back(), "damaged");
}

TEST_F(FetchSessionTest, ACopyThatCannotBeReadFailsTheResume) {
    recorder.prepares = false;
    auto s = Make(u"p", {}, 5);
    s->Start();
    Request(*s);
    // Status 1 builds on the held bytes. Without them the 3 new ones would make no whole file, so
    // the session ends even though the reply itself is well formed.
    EXPECT_EQ(Deliver(*s, Reply(1, 1, 3, "abc")), MessageSession::kEnded);
    EXPECT_EQ(recorder.log.back(), "damaged");
}

TEST_F(FetchSessionTest, ACancelledSessionTellsNobody) {
    auto s = Make(u"p");
    s->Start();
    Request(*s);
    s->Cancel();
    EXPECT_EQ(Deliver(*s, Reply(0, 1, 1, "z")), MessageSession::kUnexpected);
    // The close that follows a cancel must be silent too, or a listener would hear of a session it
    // has given up.
    s->OnClose();
    EXPECT_TRUE(recorder.log.empty());
}

}  // namespace
