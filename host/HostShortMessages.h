#pragma once
#include <cstdint>
#include <ostream>
#include <vector>

#include "core/host/ShortMessageService.h"

class HostUi;
class SendResultListener;

// The stand-in message plug-in's short-message service: each message is one
// log line; the host asks its own question (the recipient and the text)
// and sends only on yes; the outcome reaches the sender at the next Tick.
// A message goes out only to a number: digits, one leading "+" allowed.
class HostShortMessages final : public ShortMessageService {
public:
    static HostShortMessages* Create(std::ostream& log, HostUi* ui) { return new HostShortMessages(log, ui); }

    void Free() override;
    void Releasei() override { delete this; }
    int32_t AddListener(SendResultListener* listener) override;
    int32_t RemoveListener(SendResultListener* listener) override;
    int32_t Send(SendResultListener* from, const ZelString& address, const ZelString& content) override;

    // Tells the senders of the messages sent before this call how they went.
    void Tick();

private:
    HostShortMessages(std::ostream& log, HostUi* ui) : m_log(log), m_ui(ui) {}
    ~HostShortMessages() override = default;

    struct Outcome {
        SendResultListener* listener;
        int32_t result;
    };

    std::ostream& m_log;
    HostUi* m_ui;
    std::vector<SendResultListener*> m_listeners;
    std::vector<Outcome> m_due;
};
