/*
 * Builds a game in memory around a single window, then lets tests run scripts on it and read back
 * errors, card changes and variables. The constructor attaches the observer before it makes the
 * window, fills in the cards, opens the window and last marks the game as running. A script in
 * readable notation is converted first and then executed by the window, and what it reports goes
 * through the observer to the transcript as well.
 */
#include "support/TestGame.h"

#include "formats/datafile/ScriptText.h"
#include "support/Variables.h"

namespace kl::test {

void RecordingObserver::scriptError(const std::string& location, const std::string& statement,
                                    const std::string& message, const ErrorPlace& where) {
    errors.push_back({location, statement, message, where});
    TranscriptObserver::scriptError(location, statement, message, where);
}

void RecordingObserver::cardChanged(int card) {
    cards.push_back(card);
    TranscriptObserver::cardChanged(card);
}

TestGame::TestGame(int cards) {
    game.observer = &observer;
    game.settings.numcards = cards;
    game.window = std::make_unique<GameWindow>(game);
    for (int i = 1; i <= cards; ++i) {
        auto c = std::make_shared<KLCard>();
        c->BGColor = Color::white();
        for (int b = 1; b <= 8; ++b) {
            auto btn = std::make_shared<KLButton>();
            btn->ButtonNum = b;
            btn->Visible = btn->Enabled = true;
            // The index is the button's own number, so slots 1 to 8 are filled and slot 0 is not
            // touched here.
            c->Buttons[size_t(b)] = btn;
        }
        game.window->Cards.push_back(c);
    }
    game.window->Open();
    game.Running = true;
}

GameWindow& TestGame::w() { return *game.window; }
KLCard& TestGame::card(int n) { return *game.window->Cards.at(size_t(n)); }

std::string Script(const std::string& readable) { return TextToScript(readable); }

Variant TestGame::run(const std::string& readable, const std::string& location) {
    return w().ExecuteScript(Script(readable), location);
}

// Nothing here empties the list between runs, so the error of an earlier script is still returned
// after a later one that succeeds.
std::string TestGame::lastError() const { return observer.errors.empty() ? "" : observer.errors.back().message; }

std::optional<double> TestGame::num(const std::string& name) { return NumberVariable(w(), name); }
std::optional<std::string> TestGame::str(const std::string& name) { return TextVariable(w(), name); }

}  // namespace kl::test
