// The speech engine behind a small interface of its own, made only when
// something is first to be said (the game's SPEAKSTRING, or the field read
// aloud), so that the engine and its library are loaded only then: the engine
// is the media module's (QtModules.h).
#pragma once

#include <QString>
#include <memory>

namespace kl {

class Speaker {
public:
    virtual ~Speaker() = default;
    // Says text, cutting off what is being said.
    virtual void say(const QString& text) = 0;
};

// The system's speech engine; nullptr where none is installed (then one
// line on standard error says so and how to get one).
std::unique_ptr<Speaker> MakeSpeaker();

}  // namespace kl
