/*
 * Downloads one large file twice from a private test server: the first transfer is cut off
 * partway, and the second has to go on from the partial file the first one left. The server's
 * record of its requests shows where the second began. The test itself ticks the manager and polls
 * the engine's pool until its listener has seen a final event.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "net/NetManager.h"
#include "net/NetRequest.h"
#include "net/ResourceStream.h"
#include "net/StreamListener.h"
#include "support/PoolEngine.h"
#include "support/PrivateServer.h"
#include "support/TempFolder.h"
#include "support/TestSupport.h"

namespace {

class Outcome final : public StreamListener {
public:
    int32_t OnStreamOpen(ResourceStream*, int32_t, int32_t) override { return 0; }
    int32_t OnStreamEvent(int32_t code, intptr_t, int32_t) override {
        if (code == STREAM_COMPLETE || code == STREAM_ERROR || code == STREAM_FAILED) last = code;
        return 0;
    }
    int32_t last = 0;
};

TEST(PrivateDownload, ACutTransferResumesFromItsPartialFileByteExact) {
    std::string body;
    // The pattern repeats every 61 bytes, which does not divide 100,000, so a wrong join shows:
    // byte 100,000 is 'E' (remainder 21), while a restart from byte 0 would put '0' there.
    for (int i = 0; i < 300000; ++i) body += char('0' + i % 61);
    PrivateServer server;
    PrivateServer::File file;
    file.body = body;
    file.date = 0x07EA0511;
    file.partSize = 10000;
    file.pushed = true;
    file.cutAfter = 120000;
    server.Put("dl/app.bin", file);
    TempFolder folder;
    folder.Write("host.ini", "[System]\r\nSaveDir=" + ToUtf8(folder.Path("save")) + "\r\n");
    std::filesystem::create_directories(folder.OsPath("save/Vek"));
    std::filesystem::create_directories(folder.OsPath("save/Install"));
    folder.Write("save/Vek/VekOnline.cfg",
                 "[LumoInfo]\r\nIPStr=127.0.0.1\r\nPort=" + std::to_string(server.Port()) + "\r\n");
    PoolEngine engine(folder.Path("host.ini"));
    NetManager* manager = NetManager::Create(&engine);
    manager->Init();
    auto download = [&] {
        Outcome outcome;
        manager->Download(&outcome, u"lumo://127.0.0.1/dl/app.bin", folder.Path("save/Install/app.bin"), 128,
                          REQ_NO_CACHE | REQ_KEEP_PARTIAL);
        // At most 5000 rounds with a 200 microsecond sleep in each. The loop takes 0 to mean "no
        // final event yet", so a download that never ends returns 0.
        for (int i = 0; i < 5000 && outcome.last == 0; ++i) {
            manager->Tick();
            engine.pool.Poll();
            usleep(200);
        }
        return outcome.last;
    };
    EXPECT_EQ(download(), STREAM_FAILED);
    EXPECT_FALSE(std::filesystem::exists(folder.OsPath("save/Install/app.bin")));
    file.cutAfter = -1;
    server.Put("dl/app.bin", file);
    EXPECT_EQ(download(), STREAM_COMPLETE);
    EXPECT_EQ(folder.Read("save/Install/app.bin"), body);
    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    // Saved at every step of more than 40,960 bytes: 50,000 and 100,000.
    EXPECT_EQ(requests[1].resume, 100000);
    EXPECT_EQ(requests[1].date, 0x07EA0511u);
    std::filesystem::path partials = folder.OsPath("save/Download");
    // Once the file is whole, only VekCatch.DAT may remain here; a leftover partial file would be
    // counted.
    size_t left = 0;
    for (auto& e : std::filesystem::directory_iterator(partials))
        if (e.path().filename() != "VekCatch.DAT") ++left;
    EXPECT_EQ(left, 0u);
    manager->Release();
}

}  // namespace
