// vekhost: loads the plug-in beside the executable and drives it.
#include <pwd.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "core/PlugIn.h"
#include "core/ServiceKeys.h"
#include "host/HostEngine.h"
#include "host/HostOptions.h"
#include "host/HostSaveFolder.h"
#include "host/HostScript.h"
#include "host/HostText.h"
#include "host/PlugInLibrary.h"
#include "host/ProgramPath.h"
#include "host/ScriptedHostUi.h"
#include "zelcore/ZelObject.h"

namespace {

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home && *home) return home;
    const passwd* pw = getpwuid(getuid());
    return pw && pw->pw_dir ? pw->pw_dir : "";
}

std::string ExecutableFolder() {
    char path[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return ".";
    std::string exe(path, size_t(n));
    return exe.substr(0, exe.rfind('/'));
}

struct ProbeKey {
    ObjectId key;
    const char* name;
    bool shared;  // handed out without a reference: never released
};

const ProbeKey kPlugInKeys[] = {
    {SVC_NET_MANAGER, "SVC_NET_MANAGER", false},         {SVC_IMAGE_LIBRARY, "SVC_IMAGE_LIBRARY", false},
    {SVC_RLE_IMAGE, "SVC_RLE_IMAGE", false},             {SVC_RAW_IMAGE, "SVC_RAW_IMAGE", false},
    {SVC_ANIMATED_IMAGE, "SVC_ANIMATED_IMAGE", false},   {SVC_IMAGE_CODEC, "SVC_IMAGE_CODEC", true},
    {SVC_URL_IMAGE, "SVC_URL_IMAGE", false},             {SVC_BROWSER_CONTROL, "SVC_BROWSER_CONTROL", false},
    {SVC_TAG_REGISTRY, "SVC_TAG_REGISTRY", true},        {SVC_COOKIE_STORE, "SVC_COOKIE_STORE", true},
};

// Until pages are shown: what the plug-in answers, one line each.
void ReportPlugIn(PlugIn& plugIn, HostEngine& engine) {
    std::cout << "description: " << HostText::ToUtf8(plugIn.description) << "\n";
    std::cout << "number: " << plugIn.number << "\n";
    for (const ProbeKey& k : kPlugInKeys) {
        void* answer = engine.QueryObject(&k.key);
        std::cout << "query (" << k.key.kind << "," << k.key.id << ") " << k.name << ": "
                  << (!answer ? "null" : k.shared ? "shared object" : "new object") << "\n";
        // Every new answer is a counted object with the root as its first base.
        if (answer && !k.shared) static_cast<ZelObject*>(answer)->Release();
    }
    std::cout.flush();
}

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
        std::cout << HostOptions::Usage();
        return 0;
    }

    HostSaveFolder saveFolder(options.saveDir);
    if (!saveFolder.Prepare(error)) return Fail(error);
    std::cout << "save folder: " << saveFolder.GetPath() << "\n";

    ScriptedHostUi ui(std::cout);
    for (const std::string& answer : options.answers) ui.AddAnswer(answer);
    if (!options.scriptPath.empty()) {
        HostScript script;
        if (!script.Load(options.scriptPath, error)) return Fail(error);
        for (const std::string& answer : script.GetAnswers()) ui.AddAnswer(answer);
    }

    std::string folder = ExecutableFolder();
    std::string imageFolder;
    if (!ProgramPath::FromLinux(folder + "/images", imageFolder)) return Fail("unusable install folder " + folder);
    // The engine outlives the library: the plug-in's destructor may still use it at unload.
    HostEngine engine(HostText::ToZel(saveFolder.GetIniProgramPath()), HostText::ToZel(imageFolder), &ui);
    PlugInLibrary library;
    if (!library.Open(folder + "/" + PlugInLibrary::kFileName, error)) return Fail(error);
    PlugIn* plugIn = library.CallMain();
    if (!plugIn) return Fail("PlugInMain gave no plug-in");
    plugIn->hostEngine = &engine;
    engine.SetPlugIn(plugIn);
    int status = 0;
    if (plugIn->Initialize() != 0) status = Fail("the plug-in failed to initialise");
    else ReportPlugIn(*plugIn, engine);
    plugIn->Shutdown();
    engine.SetPlugIn(nullptr);
    library.Close();
    return status;
}
