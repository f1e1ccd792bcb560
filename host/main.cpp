// vekhost: loads the plug-in beside the executable and drives it.
#include <pwd.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "core/host/PlugIn.h"
#include "host/HostBrowser.h"
#include "host/HostEngine.h"
#include "host/HostOptions.h"
#include "host/HostSaveFolder.h"
#include "host/HostScript.h"
#include "host/HostText.h"
#include "host/PlugInLibrary.h"
#include "host/ProgramPath.h"
#include "host/ScriptedHostUi.h"

namespace {

// An unset or empty HOME falls back to the user's passwd entry; the result is empty when that has
// no folder either.
std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home && *home) return home;
    const passwd* pw = getpwuid(getuid());
    return pw && pw->pw_dir ? pw->pw_dir : "";
}

std::string WorkingFolder() {
    char path[PATH_MAX];
    return getcwd(path, sizeof path) ? path : "/";
}

// Gives the exit status for a failed run, so callers can return it directly; a bad command line
// returns 2 instead.
int Fail(const std::string& error) {
    std::cerr << "vekhost: " << error << "\n";
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    HostOptions options;
    std::string error;
    if (!options.Parse(std::vector<std::string>(argv + 1, argv + argc), HomeFolder(), error)) {
        std::cerr << "vekhost: " << error << "\n" << HostOptions::Usage();
        return 2;
    }
    if (options.help) {
        std::cout << HostOptions::Usage() << "\n" << HostScript::Help();
        return 0;
    }

    // Prepared before the engine is built, which takes its ini path from this object.
    HostSaveFolder saveFolder(options.saveDir);
    if (!saveFolder.Prepare(error)) return Fail(error);
    std::cout << "save folder: " << saveFolder.GetPath() << "\n";

    // The --do commands first, then the script's lines.
    HostScript script;
    for (const std::string& command : options.commands)
        if (!script.AddLine(command, error)) return Fail("--do: " + error);
    if (!options.scriptPath.empty() && !script.Load(options.scriptPath, error)) return Fail(error);
    std::string cwd = WorkingFolder();
    // Done before the plug-in is loaded, so a page without a usable path stops the run early.
    if (!script.ResolvePages(cwd, error)) return Fail(error);
    ScriptedHostUi ui(std::cout);
    // The options' answers are queued ahead of the script's, so they meet the first dialogs.
    for (const std::string& answer : options.answers) ui.AddAnswer(answer);
    for (const std::string& answer : script.GetAnswers()) ui.AddAnswer(answer);

    std::string folder = SharedModule::ExecutableFolder();
    std::string imageFolder;
    // Also stops the run when the folder could not be told: "./images" is not absolute and has no
    // program form.
    if (!ProgramPath::FromLinux(folder + "/images", imageFolder)) return Fail("unusable install folder " + folder);
    // The engine outlives the library: the plug-in's destructor may still use it at unload.
    HostEngine engine(HostText::ToZel(saveFolder.GetIniProgramPath()), HostText::ToZel(imageFolder), &ui);
    engine.EnableMessages(std::cout);
    engine.SetCaFile(options.caFile);
    PlugInLibrary library;
    if (!library.Open(folder + "/" + PlugInLibrary::kFileName, error)) return Fail(error);
    PlugIn* plugIn = library.CallMain();
    if (!plugIn) return Fail("PlugInMain gave no plug-in");
    // Plug-in and engine are linked both ways before Initialize, so each can reach the other from
    // the first call on.
    plugIn->hostEngine = &engine;
    engine.SetPlugIn(plugIn);
    int status = 0;
    {
        HostBrowser browser(std::cout, script.GetSettings());
        std::string page = options.page.empty() ? folder + "/examples/welcome.html" : options.page;
        // The conditions run in order and stop at the first failure: no control is opened on a
        // plug-in that failed to initialise, and no page is requested without a control.
        if (plugIn->Initialize() != 0) {
            status = Fail("the plug-in failed to initialise");
        } else if (!browser.Open(engine, options.width, options.height, options.fixedFont, error) ||
                   !browser.Navigate(page, cwd, error)) {
            status = Fail(error);
        } else {
            // A failed wait only sets the status; the paint and the commands still run.
            if (!browser.Wait()) status = 1;
            // The first paint, as a host shows the page once it is loaded.
            browser.Paint();
            for (const HostScript::Command& command : script.GetCommands()) {
                if (!browser.Run(command, cwd, error)) {
                    status = Fail(command.verb + ": " + error);
                    // The remaining commands are dropped, but the picture and the layout below are
                    // still written and show the state at the failure.
                    break;
                }
            }
            if (!options.pngPath.empty() && !browser.WritePng(options.pngPath, error)) status = Fail(error);
            if (options.dumpLayout) std::cout << browser.DumpLayout();
            // A page that did not load fails the run, also when an error page showed in its place.
            if (status == 0 && browser.LastLoadFailed())
                status = Fail("the page did not load: " + browser.GetLastLoadUrl());
        }
        // Every control goes before the plug-in does.
        browser.Close();
    }
    std::cout.flush();
    // The sessions the transports hold are the plug-in's.
    engine.GetMessageTransports().CloseAll();
    // The plug-in shuts down while the engine is still attached and its code still loaded. The
    // engine's pointer is cleared next, because Close unloads the library and takes the plug-in
    // object with it; plugIn must not be used after that.
    plugIn->Shutdown();
    engine.SetPlugIn(nullptr);
    library.Close();
    return status;
}
