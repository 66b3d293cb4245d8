// The parts of the Qt platform that few games need live in modules of the
// player's own, shared objects loaded the first time they are used, so that a
// game that never plays a sound, speaks or opens a socket never maps their
// libraries (Qt Multimedia with PulseAudio, sndfile and its codecs; Qt
// TextToSpeech; Qt Network with Kerberos and the proxy resolver) and starts
// with what its first frame needs:
// - kestrelite-qt-media: the audio output (sounds, movies' sound tracks) and
//   the speech engine;
// - kestrelite-qt-net: the TCP sockets.
// A module is looked for in the installation's module folder (KL_QT_MODULE_DIR,
// relative to the program's own folder), beside the program (the build tree),
// and by the program's run path (the build tree's test programs). A module
// that cannot be loaded is told once on standard error; the game plays on
// without its sounds, speech or sockets.
#pragma once

#include <memory>
#include <string>

#include "backends/qt/QtSpeech.h"
#include "platform/Platform.h"
#include "platform/Socket.h"

namespace kl {

// Changed whenever the classes below change: a module of another build is
// refused rather than called with the wrong layout.
inline constexpr int kQtModuleVersion = 1;

// What the program lends a module.
struct QtModuleHost {
    void (*note)(const char* text);  // one line on standard error
};

class QtMediaModule {
public:
    // The samples on the default audio output; without one the sound never
    // plays (and is never reported as playing).
    virtual std::unique_ptr<SoundPlayer> createSound(const PcmSound& pcm) = 0;
    // The volume of every sound, those playing included: 0 (silent) to 1.
    virtual void setGain(float gain) = 0;
    // The system's speech engine; nullptr where none is installed.
    virtual std::unique_ptr<Speaker> createSpeaker() = 0;

protected:
    ~QtMediaModule() = default;
};

class QtNetModule {
public:
    // nested counts the script yields in progress (QtPlatform): the socket's
    // events wait while it is above 0.
    virtual std::unique_ptr<Socket> createSocket(const int& nested) = 0;
    // The machine's first non-loopback IPv4 address as dotted text, or 127.0.0.1.
    virtual std::string machineIPv4Address() = 0;

protected:
    ~QtNetModule() = default;
};

// The module, loaded on the first call and kept for the rest of the run;
// nullptr when it cannot be loaded (said once).
QtMediaModule* MediaModule();
QtNetModule* NetModule();
// The module when it is loaded already, without loading it.
QtMediaModule* LoadedMediaModule();
bool NetModuleLoaded();

}  // namespace kl
