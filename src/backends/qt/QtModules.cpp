#include "backends/qt/QtModules.h"

#include <dlfcn.h>

#include <string>
#include <vector>

#include <QFileInfo>

#include "formats/text/Visible.h"

#ifndef KL_QT_MODULE_DIR
#define KL_QT_MODULE_DIR "../lib/kestrelite"
#endif

namespace kl {

namespace {

void HostNote(const char* text) { WriteNote(text ? text : ""); }
const QtModuleHost kHost{HostNote};

// The program's own folder: /proc/self/exe, which QCoreApplication needs no
// instance for.
QString ProgramFolder() {
    const QFileInfo exe(QStringLiteral("/proc/self/exe"));
    const QString target = exe.symLinkTarget();
    return target.isEmpty() ? QString() : QFileInfo(target).absolutePath();
}

// The module's entry, or nullptr with the reason in error. dlopen is called
// from the program itself, so that a name without a folder is looked for by
// the program's own run path.
void* LoadEntry(const char* file, const char* entry, std::string& error) {
    const QString here = ProgramFolder();
    std::vector<std::string> tries;
    if (!here.isEmpty()) {
        const std::string folder = here.toStdString();
        for (std::string path : {folder + "/" + KL_QT_MODULE_DIR + "/" + file, folder + "/" + file})
            if (QFileInfo::exists(QString::fromStdString(path))) tries.push_back(path);
    }
    tries.push_back(file);
    for (const std::string& path : tries) {
        void* lib = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!lib) {
            const char* why = ::dlerror();
            error = why ? why : path + " does not load";
            if (path.find('/') != std::string::npos) return nullptr;  // found but broken
            continue;
        }
        if (void* f = ::dlsym(lib, entry)) return f;
        error = path + " has no " + entry;
        return nullptr;
    }
    return nullptr;
}

template <typename M>
struct Loaded {
    bool tried = false;
    M* module = nullptr;
};

template <typename M>
M* Load(Loaded<M>& slot, const char* file, const char* entry, const char* without) {
    if (slot.tried) return slot.module;
    slot.tried = true;
    std::string error;
    using Entry = M* (*)(const QtModuleHost*, int);
    if (auto f = reinterpret_cast<Entry>(LoadEntry(file, entry, error))) {
        slot.module = f(&kHost, kQtModuleVersion);
        if (!slot.module) error = std::string(file) + " belongs to another build of the player";
    }
    if (!slot.module) WriteNote(std::string("the player's module ") + file + " cannot be loaded (" + error + "): " + without);
    return slot.module;
}

Loaded<QtMediaModule> media;
Loaded<QtNetModule> net;

}  // namespace

QtMediaModule* MediaModule() {
    return Load(media, "kestrelite-qt-media.so", "kl_qt_media_module", "the game's sounds and speech are not heard");
}

QtNetModule* NetModule() {
    return Load(net, "kestrelite-qt-net.so", "kl_qt_net_module", "the game's sockets cannot connect");
}

QtMediaModule* LoadedMediaModule() { return media.module; }
bool NetModuleLoaded() { return net.module != nullptr; }

std::unique_ptr<Speaker> MakeSpeaker() {
    QtMediaModule* m = MediaModule();
    if (!m) return nullptr;
    auto s = m->createSpeaker();
    if (!s)
        WriteNote("no speech engine is installed: the game's spoken text is not heard "
                  "(install qt6-speech-flite-plugin)");
    return s;
}

}  // namespace kl
