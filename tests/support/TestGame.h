// A game in memory on the headless platform, for tests that need a running
// game without a data file: cards are made directly, scripts run directly.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "presentation/Game.h"
#include "automation/TranscriptObserver.h"
#include "formats/datafile/Records.h"
#include "backends/headless/HeadlessPlatform.h"
#include "presentation/GameWindow.h"

namespace kl::test {

// Records the core's own notices (errors, card changes), as the player's transcript does.
class RecordingObserver : public TranscriptObserver {
public:
    explicit RecordingObserver(HeadlessPlatform& p) : TranscriptObserver(p.transcript(), p) {}
    void scriptError(const std::string& location, const std::string& statement, const std::string& message,
                     const ErrorPlace& where) override;
    void cardChanged(int card) override;
    struct Error {
        std::string location, statement, message;
        ErrorPlace where;
    };
    std::vector<Error> errors;
    std::vector<int> cards;
};

struct TestGame {
    // A running game with `cards` empty cards (white, no buttons); the window
    // is made, opened, and nothing is shown until ChangeCard.
    explicit TestGame(int cards = 1);
    HeadlessPlatform platform;
    Game game{platform};
    RecordingObserver observer{platform};
    GameWindow& w();
    KLCard& card(int n);
    // Runs a script written in the readable notation of the game source's
    // script files (docs/game-format.md): " | " between units, " = " after
    // a LETN/LETS variable, " THEN " in an IFL, a line break between lines.
    Variant run(const std::string& readable, const std::string& location = "Test");
    // The last error message, or "" when none.
    std::string lastError() const;
    // A numeric or string variable of the game; nothing when it was never set.
    std::optional<double> num(const std::string& name);
    std::optional<std::string> str(const std::string& name);
};

// A script in that notation, as the data file stores it.
std::string Script(const std::string& readable);

}  // namespace kl::test
