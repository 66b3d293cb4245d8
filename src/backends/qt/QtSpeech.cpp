/*
 * Wraps one QTextToSpeech behind Speaker, built only after a static query has found an engine, so
 * no speech object is constructed just to learn that none exists.
 */
#include "backends/qt/QtSpeech.h"

#include <QTextToSpeech>

#include "formats/text/Visible.h"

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
}  // namespace

std::unique_ptr<Speaker> MakeSpeaker() {
    if (!QTextToSpeech::availableEngines().isEmpty()) return std::make_unique<QtSpeaker>();
    WriteNote("no speech engine is installed: the game's spoken text is not heard "
              "(install qt6-speech-flite-plugin)");
    return nullptr;
}

}  // namespace kl
