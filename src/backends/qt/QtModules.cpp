/*
 * Finds and loads the player's optional shared objects on first use and hands out the module
 * object each one returns. A request goes through Load, which remembers the outcome in a slot per
 * module; LoadEntry searches the folders and resolves the entry function, which is then called
 * with the host's services and the version number. A failure is noted once and leaves a null
 * module, so callers must check for nullptr. Nothing here unloads a library, so the pointers stay
 * good for the rest of the run.
 */
#include "backends/qt/QtModules.h"

#include <dlfcn.h>

#include <cstddef>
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
    // Without a readable /proc the target is empty, and the search goes on with the loader's
    // folders alone.
    const QFileInfo exe(QStringLiteral("/proc/self/exe"));
    const QString target = exe.symLinkTarget();
    return target.isEmpty() ? QString() : QFileInfo(target).absolutePath();
}

// The folders the system's loader would search for a library of the
// program's (its run path, LD_LIBRARY_PATH, the system's): asked of the
// loader and tried by full path, since a dlopen by bare name searches the
// run path of its caller, which a sanitizer's interceptor is not.
std::vector<std::string> LibraryFolders() {
    std::vector<std::string> out;
    void* self = ::dlopen(nullptr, RTLD_NOW);
    Dl_serinfo size{};
    // The first query asks only for the size and count, because the list and its strings are
    // written into one block that the caller provides.
    if (!self || ::dlinfo(self, RTLD_DI_SERINFOSIZE, &size) != 0 || size.dls_size < sizeof(Dl_serinfo)) return out;
    // Elements of max_align_t give the block the alignment Dl_serinfo needs, and the extra one
    // covers the division's remainder: 100 bytes with 32-byte elements make 4 elements, 128 bytes.
    // The size and count are copied in before the second query, which requires them.
    std::vector<std::max_align_t> buf(size.dls_size / sizeof(std::max_align_t) + 1);
    auto* info = reinterpret_cast<Dl_serinfo*>(buf.data());
    *info = size;
    if (::dlinfo(self, RTLD_DI_SERINFO, info) != 0) return out;
    for (unsigned i = 0; i < info->dls_cnt; ++i)
        if (info->dls_serpath[i].dls_name) out.emplace_back(info->dls_serpath[i].dls_name);
    return out;
}

// The module's entry, or nullptr with the reason in error.
void* LoadEntry(const char* file, const char* entry, std::string& error) {
    std::vector<std::string> folders;
    if (const QString here = ProgramFolder(); !here.isEmpty()) {
        folders.push_back(here.toStdString() + "/" + KL_QT_MODULE_DIR);
        folders.push_back(here.toStdString());
    }
    for (std::string& f : LibraryFolders()) folders.push_back(std::move(f));
    // The first folder that holds the file decides. If that file does not load or lacks the entry,
    // the search ends with that reason and does not go on to a later copy.
    for (const std::string& folder : folders) {
        const std::string path = folder + "/" + file;
        if (!QFileInfo::exists(QString::fromStdString(path))) continue;
        // RTLD_NOW resolves the functions at once, so an unresolved symbol fails here, where it
        // can be reported, and not at a later call.
        void* lib = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!lib) {
            const char* why = ::dlerror();
            error = why ? why : path + " does not load";
            return nullptr;
        }
        if (void* f = ::dlsym(lib, entry)) return f;
        error = path + " has no " + entry;
        return nullptr;
    }
    error = std::string(file) + " is in none of " + std::to_string(folders.size()) + " folders (the first " +
            (folders.empty() ? std::string("?") : folders.front()) + ")";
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
    // Set before the attempt, so a failed load is neither repeated nor noted again.
    slot.tried = true;
    std::string error;
    using Entry = M* (*)(const QtModuleHost*, int);
    if (auto f = reinterpret_cast<Entry>(LoadEntry(file, entry, error))) {
        // The module compares nothing on this side: it is given our version and answers with null
        // when it refuses it.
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

// Reads the slot only, so asking does not map the module's libraries.
QtMediaModule* LoadedMediaModule() { return media.module; }
bool NetModuleLoaded() { return net.module != nullptr; }

std::unique_ptr<Speaker> MakeSpeaker() {
    // Two different failures give nullptr: the module did not load, which Load has noted, or it
    // has no engine to offer. The second is noted here at each call.
    QtMediaModule* m = MediaModule();
    if (!m) return nullptr;
    auto s = m->createSpeaker();
    if (!s)
        WriteNote("no speech engine is installed: the game's spoken text is not heard "
                  "(install qt6-speech-flite-plugin)");
    return s;
}

}  // namespace kl
