// A host that navigates or lets the control go from inside the download
// tag's result events.
#include <gtest/gtest.h>

#include <string>

#include "ControlFixture.h"

namespace {

ControlWorld::Setup DownloadWorld() {
    ControlWorld::Setup setup;
    setup.plugIn = true;
    setup.saveFolder = true;
    return setup;
}

// Loads a page with a download of body, then ticks until the host has heard
// of the file or 200 ticks went by.
void Download(ControlWorld& world, ScriptedServer& server) {
    world.engine.http = &server;
    world.Navigate(world.WritePage("page.html", "<html><body><downurl href=\"http://files.test/app.bin\" "
                                                 "successmsg=\"installed\" successhref=\"next.html\"></downurl>"
                                                 "</body></html>"));
    world.Load();
    for (int i = 0; i < 200 && world.control && world.sink.Of("EVT_DOWNLOAD_DONE").empty(); ++i)
        world.control->Update(0);
}

ScriptedServer FileServer(const std::string& body) {
    return ScriptedServer([body](ScriptedTransport& t) {
        ScriptedTransport::Response r;
        r.body = body;
        r.pieces = 3;
        t.Answer(r);
    });
}

}  // namespace

TEST(DownloadEvents, ANavigationFromTheDoneEventEndsTheRestOfThem) {
    ControlWorld world(DownloadWorld());
    ScriptedServer server = FileServer("the package");
    // The empty URL replaces the page before the call returns.
    world.sink.onMessage = [&](uint32_t code, intptr_t) {
        if (code == EVT_DOWNLOAD_DONE) world.Navigate(u"");
    };
    Download(world, server);
    ASSERT_EQ(world.sink.Of("EVT_DOWNLOAD_DONE").size(), 1u);
    EXPECT_TRUE(world.sink.Of("EVT_COMMAND").empty());
    EXPECT_TRUE(world.sink.Of("EVT_NAVIGATE_URL").empty());
    EXPECT_EQ(world.folder.Read("save/Install/app.bin"), "the package");
    EXPECT_EQ(server.transports.size(), 1u) << "the completed transfer was not aborted or asked again";
}

TEST(DownloadEvents, TheControlLetGoFromTheCommandEndsOnlyOnceTheEventsAreOut) {
    ControlWorld world(DownloadWorld());
    ScriptedServer server = FileServer("the package");
    world.sink.onMessage = [&](uint32_t code, intptr_t) {
        if (code == EVT_COMMAND && world.control) {
            world.control->Release();
            world.control = nullptr;
        }
    };
    Download(world, server);
    ASSERT_EQ(world.sink.Of("EVT_COMMAND").size(), 1u);
    EXPECT_EQ(world.folder.Read("save/Install/app.bin"), "the package");
}
