// Downloads through the resource manager and the host's transport against
// nginx, from a partial file left in the download store.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/PackedDateTime.h"
#include "host/HostEngine.h"
#include "net/CacheEntry.h"
#include "net/HttpDate.h"
#include "net/NetManager.h"
#include "net/StreamListener.h"
#include "support/NginxServer.h"
#include "support/TempFolder.h"
#include "support/TestSupport.h"
#include "zelcore/ZelOSUtil.h"

namespace {

using Strings = std::vector<std::string>;

// How the download ended.
class Ending final : public StreamListener {
public:
    int32_t OnStreamEvent(int32_t code, intptr_t, int32_t) override {
        if (code == STREAM_COMPLETE || code == STREAM_ERROR || code == STREAM_FAILED) last = code;
        return 0;
    }
    int32_t OnStreamOpen(ResourceStream*, int32_t, int32_t) override { return 0; }
    int32_t last = 0;
};

std::string OsPath(const ZelString& path) {
    std::string os = ToUtf8(path);
    for (char& c : os) c = c == '\\' ? '/' : c;
    return os;
}

}  // namespace

// A partial file of the right date resumes with a Range (206); one older
// than the resource starts over on the 412; one that is the whole resource
// ends on the 416. Each time the target is the whole file and the partial
// one leaves the store.
TEST(HttpDownload, ResumesRestartsOrEndsFromThePartialFile) {
    if (!NginxServer::Available()) GTEST_SKIP() << "nginx is not installed";
    std::string whole(3000, ' ');
    for (size_t i = 0; i < whole.size(); ++i) whole[i] = char('a' + i % 26 + i / 26 % 3);
    const std::time_t modified = std::time(nullptr) - 3600;
    NginxServer nginx;
    nginx.WriteFile("f.bin", whole);
    ASSERT_TRUE(nginx.SetModified("f.bin", modified));
    std::string error;
    ASSERT_TRUE(nginx.Start(error)) << error;

    TempFolder temp;
    temp.Write("host.ini", "[System]\r\nSaveDir=" + ToUtf8(temp.Path("save")) + "\r\n");
    HostEngine engine(temp.Path("host.ini"), u"\\images", nullptr);
    NetManager* manager = NetManager::Create(&engine);
    ASSERT_EQ(manager->Init(), 0);
    const ZelString url = Z(nginx.Url("/f.bin"));

    struct Case {
        const char* name;
        std::string partial;
        std::time_t date;  // of the partial file
        Strings served;    // the access log's lines for it
    };
    const std::string date = NginxServer::HttpDate(modified), before = NginxServer::HttpDate(modified - 86400);
    const std::string none = "ims=\"-\" ius=\"-\" range=\"-\" cookie=\"-\"";
    const Case cases[] = {
        {"resumed", whole.substr(0, 1000), modified,
         {"206 ims=\"-\" ius=\"" + date + "\" range=\"bytes=1000-\" cookie=\"-\""}},
        {"outdated", std::string(1000, 'x'), modified - 86400,
         {"412 ims=\"-\" ius=\"" + before + "\" range=\"bytes=1000-\" cookie=\"-\"", "200 " + none}},
        {"complete already", whole, modified, {"416 ims=\"-\" ius=\"" + date + "\" range=\"bytes=3000-\" cookie=\"-\""}},
    };
    size_t logged = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CacheEntry entry;
        manager->LookupDownload(url, entry);
        ASSERT_FALSE(entry.path.IsEmpty());
        std::ofstream(OsPath(entry.path), std::ios::binary) << c.partial;
        ZELDATETIME stamp;
        ASSERT_EQ(ParseHttpDate(Z(NginxServer::HttpDate(c.date)), &stamp), 0);
        ZelOSUtil::SetPathDateTime(entry.path, &stamp);
        PackedDateTime packed(stamp);
        ASSERT_EQ(manager->AddDownload(url, &packed), 0);

        Ending ending;
        std::string target = std::string("target-") + c.name;
        ASSERT_EQ(manager->Download(&ending, url, temp.Path(target), 128, 0), 0);
        for (int i = 0; i < 20000 && ending.last == 0; ++i) {
            manager->Tick();
            usleep(100);
        }
        EXPECT_EQ(ending.last, STREAM_COMPLETE);
        EXPECT_EQ(temp.Read(target), whole);
        EXPECT_EQ(manager->LookupDownload(url, entry), 0) << "the finished download leaves the store";

        Strings served;
        std::string log = nginx.AccessLog();
        for (size_t at = logged, end; (end = log.find('\n', at)) != std::string::npos; at = end + 1)
            served.push_back(log.substr(at + std::string("GET /f.bin HTTP/1.1 ").size(), end - at - 20));
        logged = log.size();
        EXPECT_EQ(served, c.served);
    }
    manager->Release();
}
