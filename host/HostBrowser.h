#pragma once
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "core/host/PlugInControl.h"
#include "host/HostBlockPainter.h"
#include "host/HostClock.h"
#include "host/HostScript.h"
#include "vekstdui/VekTextEntry.h"
#include "zelcore/ZelCanvas.h"
#include "zelcore/ZelControlSink.h"
#include "zelcore/ZelRef.h"

class ZelEngine;

// One browser control on an off-screen 32-bit canvas, driven by the host's
// commands: it prints every notification as one line ("NAME argument") and
// answers the error pages and variables as the script set them. Commands
// run only between the control's calls, never from a notification. It is
// the control's text entry too: the edit boxes get what "type" gives.
class HostBrowser final : public ZelControlSink, public VekTextEntry {
public:
    // A load that takes more ticks than this, or longer than kMaxWaitMs, is
    // given up.
    static constexpr int32_t kMaxTicks = 5000;
    static constexpr int32_t kMaxWaitMs = 10000;
    // The first ticks of a wait run at once; later ones let time pass.
    static constexpr int32_t kQuickTicks = 100;
    // What one scripted tick moves the host's clock on.
    static constexpr uint32_t kTickMs = 10;
    // The control's style: the vertical scroll bar, key scrolling and 4.
    static constexpr int32_t kStyle = 7;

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
    // Runs one command and repaints after it, as a screen would show its
    // effect; "png" and "dump" only read.
    bool Run(const HostScript::Command& command, const std::string& folder, std::string& error);
    // Paints the page onto a white canvas.
    void Paint();
    // Writes the canvas as last painted.
    bool WritePng(const std::string& path, std::string& error);
    // The focus and the scroll position of the page shown, then its node
    // tree.
    std::string DumpLayout();
    // Whether the last load the control started failed (an error page may
    // show in its place), and its URL.
    bool LastLoadFailed() const { return m_lastLoadFailed; }
    const std::string& GetLastLoadUrl() const { return m_lastLoadUrl; }

    PlugInControl* GetControl() const { return m_control.Get(); }

    intptr_t OnControlMessage(ZelControl* control, uint32_t code, intptr_t arg) override;
    int32_t EnterText(VekUCEditBox* box, ZelString& text) override;

private:
    bool Act(const HostScript::Command& command, const std::string& folder, std::string& error);
    void Key(int32_t key);
    void Wheel(int32_t steps);
    // Ticks, moving the clock on by kTickMs each, for ms milliseconds.
    void Tick(int64_t ms);
    // One tick of the control and of the host's own services.
    void TickOnce();
    void Hold(int32_t key, int32_t ms);
    void Type(const std::string& text);
    // Follows the loads: which one is the last, and whether it failed.
    void Track(uint32_t code, intptr_t arg);

    std::ostream& m_log;
    HostScript::Settings m_settings;
    HostClock m_clock;
    std::optional<std::string> m_typing;  // what the next text entry gets
    bool m_typed = false;
    bool m_failing = false;  // between an error page request and its load failure
    bool m_lastLoadFailed = false;
    std::string m_lastLoadUrl;
    ZelRef<ZelCanvas> m_canvas;
    ZelRef<PlugInControl> m_control;
    std::optional<HostBlockPainter> m_blocks;  // draws on m_canvas
    ZelEngine* m_engine = nullptr;
};
