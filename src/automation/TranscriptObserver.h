// Writes the core's own notices (script errors, card changes) into a
// transcript, at the platform's time.
#pragma once

#include "presentation/Game.h"
#include "automation/Transcript.h"

namespace kl {

class Platform;

class TranscriptObserver : public GameObserver {
public:
    TranscriptObserver(Transcript& transcript, const Platform& clock) : transcript_(transcript), clock_(clock) {}
    void scriptError(const std::string& location, const std::string& statement, const std::string& message) override;
    void cardChanged(int card) override;
    void soundFileMissing(const std::string& sound, const std::string& file) override;

private:
    Transcript& transcript_;
    const Platform& clock_;
};

}  // namespace kl
