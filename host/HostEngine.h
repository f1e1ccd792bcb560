#pragma once
#include <cstdint>
#include <ostream>
#include <string>

#include "core/host/ZelEngine.h"
#include "host/HostPlugInLoader.h"
#include "host/HostShortMessages.h"
#include "host/HttpTransportLibrary.h"
#include "zelcore/ZelRef.h"
#include "host/MessageTransportPool.h"
#include "zelcore/ZelString.h"

class HostUi;
class PlugIn;

// The host's engine as the plug-in sees it: the version for the user agent,
// the host ini's path, and the services by key. The plug-in's own keys are
// forwarded to the plug-in object, because the plug-in asks the host for
// its registry, managers and images too.
class HostEngine final : public ZelEngine {
public:
    static constexpr uint32_t kVersion = 100;

    // Paths in program form; the image folder gets its closing "\".
    HostEngine(const ZelString& iniPath, const ZelString& imageFolder, HostUi* ui);
    ~HostEngine() override = default;

    // The plug-in that answers its own keys (null: none answer).
    void SetPlugIn(PlugIn* plugIn) { m_plugIn = plugIn; }
    // A file of CA certificates the HTTP transports trust beside the
    // system's (a Linux path; empty for none).
    void SetCaFile(const std::string& path) { m_caFile = path; }
    // The module the HTTP transports come from (a Linux path; by default
    // the one beside the running program). It is opened at the first
    // transport asked for; without it, none is answered.
    void SetHttpModule(const std::string& path) { m_httpModule = path; }
    // The message plug-in's services, logging to log; asks through the UI.
    void EnableMessages(std::ostream& log) { m_messages = ZelRef<HostShortMessages>::Adopt(HostShortMessages::Create(log, m_ui)); }
    // Once per host tick: the outcomes of the messages sent, and the
    // private-protocol transports pumped.
    void Tick();

    // The private-protocol transports handed out, for the host's loop to pump.
    MessageTransportPool& GetMessageTransports() { return m_messageTransports; }

    uint32_t GetVersion() override { return kVersion; }
    int32_t GetIniPath(ZelString& out) override;
    void* QueryObject(const ObjectId* key) override;

private:
    HttpTransport* CreateHttpTransport();

    ZelString m_iniPath;
    ZelString m_imageFolder;
    HostUi* m_ui;
    PlugIn* m_plugIn = nullptr;
    std::string m_caFile;
    std::string m_httpModule;
    HttpTransportLibrary m_http;
    bool m_httpTried = false;  // the module is opened once, whether it loads or not
    HostPlugInLoader m_loader;
    ZelRef<HostShortMessages> m_messages;
    MessageTransportPool m_messageTransports;
};
