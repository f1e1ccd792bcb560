#pragma once
#include <cstdint>
#include <ostream>
#include <string>

#include "host/HostScript.h"
#include "zelcore/ZelControlSink.h"

class PlugInControl;
class ZelCanvas;
class ZelEngine;

// One browser control on an off-screen 32-bit canvas, driven by the host's
// commands: it prints every notification as one line ("NAME argument") and
// answers the error pages and variables as the script set them. Commands
// run only between the control's calls, never from a notification.
class HostBrowser final : public ZelControlSink {
public:
    // A load that takes more ticks than this, or longer than kMaxWaitMs, is
    // given up.
    static constexpr int32_t kMaxTicks = 5000;
    static constexpr int32_t kMaxWaitMs = 10000;
    // The first ticks of a wait run at once; later ones let time pass.
    static constexpr int32_t kQuickTicks = 100;
    // Page text is printed up to this many characters.
    static constexpr int32_t kTextShown = 60;

    HostBrowser(std::ostream& log, const HostScript::Settings& settings);
    ~HostBrowser() override;
    HostBrowser(const HostBrowser&) = delete;
    HostBrowser& operator=(const HostBrowser&) = delete;

    // Makes the canvas, takes a control from the engine, initialises it
    // and gives its UI engine the host's skin. False (and why) otherwise.
    bool Open(ZelEngine& engine, int32_t width, int32_t height, bool fixedFont, std::string& error);
    // Lets the control go; it must go before the plug-in does.
    void Close();

    // folder: where relative paths are taken from.
    bool Navigate(const std::string& page, const std::string& folder, std::string& error);
    // Ticks until the load is over; false when it is still loading at the
    // bound.
    bool Wait();
    bool Run(const HostScript::Command& command, const std::string& folder, std::string& error);
    // Paints the page onto a white canvas and writes it.
    bool WritePng(const std::string& path, std::string& error);
    // The node tree of the page shown.
    std::string DumpLayout();

    PlugInControl* GetControl() const { return m_control; }

    intptr_t OnControlMessage(ZelControl* control, uint32_t code, intptr_t arg) override;

private:
    void Paint();
    void Key(int32_t key);
    // The notification's argument as the log shows it.
    std::string Describe(uint32_t code, intptr_t arg);

    std::ostream& m_log;
    HostScript::Settings m_settings;
    ZelCanvas* m_canvas = nullptr;
    PlugInControl* m_control = nullptr;
};
