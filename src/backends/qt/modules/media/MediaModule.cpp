// kestrelite-qt-media: the audio output and the speech engine, loaded by the
// player when a game first plays a sound or speaks (backends/qt/QtModules.h).
#include <QTextToSpeech>

#include "backends/qt/QtModules.h"
#include "backends/qt/QtSound.h"

namespace kl {

namespace {

class QtSpeaker : public Speaker {
public:
    void say(const QString& text) override {
        speech_.stop();
        speech_.say(text);
    }

private:
    QTextToSpeech speech_;
};

class Media final : public QtMediaModule {
public:
    std::unique_ptr<SoundPlayer> createSound(const PcmSound& pcm) override { return MakeQtPcmSound(pcm); }
    void setGain(float gain) override { SetQtSoundGain(gain); }
    std::unique_ptr<Speaker> createSpeaker() override {
        if (QTextToSpeech::availableEngines().isEmpty()) return nullptr;
        return std::make_unique<QtSpeaker>();
    }
};

}  // namespace

}  // namespace kl

extern "C" Q_DECL_EXPORT kl::QtMediaModule* kl_qt_media_module(const kl::QtModuleHost* host, int version) {
    static kl::Media media;
    if (version != kl::kQtModuleVersion) return nullptr;
    kl::SetQtSoundNote(host ? host->note : nullptr);
    return &media;
}
