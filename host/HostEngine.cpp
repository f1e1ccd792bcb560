/*
 * Hands the plug-in its services by key and, on each tick, moves the message service and the
 * message transports on. QueryObject returns untyped pointers, so each key stands for one exact
 * type. The HTTP module's path must be set before the first HTTP transport is asked for, because a
 * path set later is not opened.
 */
#include "host/HostEngine.h"

#include <iostream>

#include "core/host/HostUi.h"
#include "core/host/MessageTransport.h"
#include "core/host/PlugIn.h"
#include "core/host/ServiceKeys.h"

HostEngine::HostEngine(const ZelString& iniPath, const ZelString& imageFolder, HostUi* ui)
    : m_iniPath(iniPath), m_imageFolder(imageFolder), m_ui(ui) {
    // Callers append file names to the folder directly.
    if (m_imageFolder.IsEmpty() || *m_imageFolder.GetAt(m_imageFolder.GetLength() - 1) != u'\\') m_imageFolder += u'\\';
}

int32_t HostEngine::GetIniPath(ZelString& out) {
    out = m_iniPath;
    return 0;
}

void* HostEngine::QueryObject(const ObjectId* key) {
    if (!key) return nullptr;
    // The plug-in's keys are settled before the host's own; with no plug-in set they get null.
    if (IsPlugInKey(*key)) return m_plugIn ? m_plugIn->QueryObject(key) : nullptr;
    // Each answer is converted from exactly the type its key documents.
    if (*key == SVC_IMAGE_FOLDER) return const_cast<void*>(static_cast<const void*>(&m_imageFolder));
    if (*key == SVC_HOST_UI) return m_ui;
    if (*key == SVC_HTTP_TRANSPORT) return CreateHttpTransport();
    if (*key == SVC_PLUGIN_LOADER) return static_cast<PlugInLoader*>(&m_loader);
    // The service is the message plug-in's: there only while it is open.
    if (*key == SVC_SHORT_MESSAGE && m_messages && m_loader.IsMessagePlugInOpen()) {
        // The caller receives a reference of its own, beside the one m_messages keeps.
        m_messages->AddRef();
        return static_cast<ShortMessageService*>(m_messages.Get());
    }
    if (*key == SVC_MESSAGE_TRANSPORT) return static_cast<MessageTransport*>(m_messageTransports.Create());
    return nullptr;
}

HttpTransport* HostEngine::CreateHttpTransport() {
    if (!m_httpTried) {
        // Set before the attempt, so a module that fails to open is reported once and not tried
        // again.
        m_httpTried = true;
        std::string error;
        if (!m_http.Open(m_httpModule.empty() ? HttpTransportLibrary::BesideProgram() : m_httpModule, error))
            std::cerr << "vekhost: no HTTP transport: " << error << "\n";
    }
    return m_http.Create(m_caFile);
}

void HostEngine::Tick() {
    if (m_messages) m_messages->Tick();
    m_messageTransports.Poll();
}
