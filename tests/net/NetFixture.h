#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/host/NetCodes.h"
#include "core/host/ServiceKeys.h"
#include "core/host/TransportEvent.h"
#include "core/host/ZelEngine.h"
#include "net/NetManager.h"
#include "net/ResourceStream.h"
#include "net/StreamListener.h"
#include "support/FakeMessageTransport.h"
#include "support/ScriptedTransport.h"
#include "support/TempFolder.h"
#include "support/TestSupport.h"

// An engine that knows its ini file and hands out the server's scripted
// transports (none without a server).
class NetEngine : public ZelEngine {
public:
    NetEngine(ZelString iniPath, ScriptedServer* server) : m_iniPath(std::move(iniPath)), server(server) {}
    uint32_t GetVersion() override { return 1; }
    int32_t GetIniPath(ZelString& out) override {
        out = m_iniPath;
        return 0;
    }
    void* QueryObject(const ObjectId* key) override {
        if (*key == SVC_MESSAGE_TRANSPORT) return messages ? messages->New() : nullptr;
        return *key == SVC_HTTP_TRANSPORT && server ? static_cast<HttpTransport*>(server->NewTransport()) : nullptr;
    }

private:
    ZelString m_iniPath;

public:
    ScriptedServer* server;
    FakeMessageTransports* messages = nullptr;  // none without
};

// A server that redirects from with status to the URL to, and answers every
// other URL with body.
inline ScriptedTransport::Server Redirecting(ZelString from, int32_t status, std::string to, std::string body) {
    return [=](ScriptedTransport& t) {
        ScriptedTransport::Response r;
        if (t.url == from) {
            r.status = status;
            r.location = to;
        } else {
            r.body = body;
        }
        t.Answer(r);
    };
}

// Logs what a stream reports ("name:open", ":complete", ":error", ":data
// COOKIE"), reads the body at completion, answers transport queries from a
// table, and runs hooks on each report.
class RecordingListener final : public StreamListener {
public:
    explicit RecordingListener(std::string name, std::vector<std::string>* log) : m_name(std::move(name)), m_log(log) {}

    int32_t OnStreamOpen(ResourceStream* s, int32_t, int32_t) override {
        stream = s;
        m_log->push_back(m_name + ":open");
        if (onOpen) onOpen(s);
        return 0;
    }
    int32_t OnStreamEvent(int32_t code, intptr_t value, int32_t) override {
        if (code == STREAM_NET_EVENT) {
            auto& event = *reinterpret_cast<TransportEvent*>(value);
            events.push_back(event.code);
            auto answer = answers.find(event.code);
            event.result = answer == answers.end() ? 0 : answer->second;
            if (onNet) onNet(event);
            return event.result;
        }
        m_log->push_back(m_name + (code == STREAM_COMPLETE ? ":complete"
                                   : code == STREAM_ERROR  ? ":error"
                                   : code == STREAM_FAILED ? ":failed"
                                   : code == STREAM_DATA   ? ":data " + std::to_string(value)
                                                           : ":other"));
        if (code == STREAM_COMPLETE) {
            completeValue = value;
            if (onComplete) onComplete();
            body.assign(size_t(std::max(stream->GetLength(), 0)), '\0');
            body.resize(size_t(stream->Read(body.data(), 1, int32_t(body.size()))));
        }
        if (code == STREAM_ERROR && onError) onError();
        return code == STREAM_COMPLETE ? completeAnswer : 0;
    }

    ResourceStream* stream = nullptr;
    std::string body;                    // as read at the last completion
    intptr_t completeValue = 0;          // the last completion's value
    int32_t completeAnswer = 0;          // what completions are answered
    std::vector<int32_t> events;         // the NET_ codes passed on
    std::map<int32_t, int32_t> answers;  // by NET_ code
    std::function<void(ResourceStream*)> onOpen;
    std::function<void()> onComplete;
    std::function<void()> onError;
    std::function<void(TransportEvent&)> onNet;

private:
    std::string m_name;
    std::vector<std::string>* m_log;
};

// A save folder (with a server configuration and an install folder) and a
// manager on it, whose HTTP transports come from server.
class NetWorld : public ::testing::Test {
protected:
    void SetUp() override {
        folder.Write("host.ini", "[System]\r\nSaveDir=" + ToUtf8(folder.Path("save")) + "\r\n");
        std::filesystem::create_directories(folder.OsPath("save/Vek"));
        std::filesystem::create_directories(folder.OsPath("save/Install"));
        folder.Write("save/Vek/VekOnline.cfg", "[LumoInfo]\nIPStr=10.0.0.7\nPort=9000\n");
    }
    void TearDown() override {
        if (manager) manager->Release();
    }
    NetManager* Start() {
        engine = std::make_unique<NetEngine>(folder.Path("host.ini"), &server);
        manager = NetManager::Create(engine.get());
        manager->Init();
        return manager;
    }
    // Ticks the manager until done() holds, at most max times: the ticks taken.
    int TickUntil(const std::function<bool()>& done, int max = 200) {
        for (int i = 1; i <= max; ++i) {
            manager->Tick();
            if (done()) return i;
        }
        return max;
    }
    ScriptedTransport& Transport(size_t i) { return *server.transports.at(i); }

    TempFolder folder;
    ScriptedServer server{nullptr};
    std::unique_ptr<NetEngine> engine;
    NetManager* manager = nullptr;
    std::vector<std::string> log;
};
