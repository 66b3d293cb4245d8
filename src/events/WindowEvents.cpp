// Window events: each runs the current card's script for the event and then,
// while the game still runs, the game's global script. A press on a click
// area is the first half of the area's action (ClickAreas.cpp has the rest).
#include "presentation/GameEnd.h"
#include "files/FileSlots.h"
#include "presentation/GameWindow.h"
#include "script/Numbers.h"

namespace kl {

std::string GameWindow::CardLocation(const std::string& suffix) const { return "Card " + Str(double(card)) + suffix; }

void GameWindow::RunEventScripts(int cardSlot, const std::string& suffix, int globalSlot,
                                 const std::string& globalLocation) {
    // The card number is read just before the card script runs.
    std::string location = CardLocation(suffix);
    auto c = CurrentCard();
    std::string script = c && size_t(cardSlot) < c->Scripts.size() ? c->Scripts[size_t(cardSlot)] : std::string();
    ExecuteScript(script, location);
    if (!game.Running) return;
    ExecuteScript(game.GlobalScript(globalSlot), globalLocation);
}

bool GameWindow::onMouseDown(int x, int y) {
    // The movie's controller bar takes the presses on it.
    if (MovieControllerPress(x, y)) return true;
    if (card < 1 || !(5 < x && 5 < y && x < PictureWidth + 5 && y < PictureHeight + 5)) return false;
    // The count is read again at every step: a script may change the card's areas.
    for (int i = 1;; ++i) {
        auto c = CurrentCard();
        if (!c || i > c->ClickAreaCount()) break;
        auto ca = c->ClickAreas[size_t(i)];
        if (!ca || !ca->enabled || !ca->InBounds(x - 5, y - 5)) continue;
        if (ca->DoOnDown) {
            HandleCA(ca);
            return false;
        }
        events.CurrentCA = ca;
        DrawPicture();  // shown pressed
        return true;
    }
    ExecuteScript(CurrentCard()->Scripts[kCardMouseDown], CardLocation(", Mouse Down Event"));
    if (!game.Running) return false;
    ExecuteScript(game.GlobalScript(kGlobalMouseDown), "Global Mouse Down Event");
    return game.Running;
}

void GameWindow::onMouseUp(int x, int y) {
    if (movie.dragging) {
        movie.dragging = false;
        return;
    }
    if (events.CurrentCA && events.CurrentCA->InBounds(x - 5, y - 5)) {
        HandleCA(events.CurrentCA);
        if (!game.Running) return;
        events.CurrentCA.reset();
        DrawPicture();
        return;
    }
    if (card < 1) return;
    ExecuteScript(CurrentCard()->Scripts[kCardMouseUp], CardLocation(", Mouse Up Event"));
    if (!game.Running) return;
    ExecuteScript(game.GlobalScript(kGlobalMouseUp), "Global Mouse Up Event");
    events.CurrentCA.reset();
}

void GameWindow::onMouseDrag(int x, int) {
    if (movie.dragging) {
        MovieControllerDrag(x);
        return;
    }
    if (events.CurrentCA) {
        DrawPicture();  // reads the mouse itself: inverted exactly while over the area
        return;
    }
    if (card >= 1) RunEventScripts(kCardMouseDrag, ", Mouse Drag Event", kGlobalMouseDrag, "Global Mouse Drag Event");
}

void GameWindow::onMouseMove(int, int) {
    if (card >= 1) RunEventScripts(kCardMouseMove, ", Mouse Move Event", kGlobalMouseMove, "Global Mouse Move Event");
}

void GameWindow::onMouseEnter() {
    if (card >= 1)
        RunEventScripts(kCardMouseEnter, ", Mouse Enter Event", kGlobalMouseEnter, "Global Mouse Enter Event");
}

void GameWindow::onMouseExit() {
    if (card >= 1) RunEventScripts(kCardMouseExit, ", Mouse Exit Event", kGlobalMouseExit, "Global Mouse Exit Event");
}

void GameWindow::onMoved() {
    if (card >= 1 && events.mayDoMoved)
        RunEventScripts(kCardMoved, ", Moved Event", kGlobalMoved, "Global Moved Event");
}

bool GameWindow::onKeyDown(const std::string& key) {
    if (card < 1) return false;
    SetStringVariable("KEY$", key);
    ExecuteScript(CurrentCard()->Scripts[kCardKeyDown], CardLocation(", Key Down Event"));
    if (!game.Running) return false;
    ExecuteScript(game.GlobalScript(kGlobalKeyDown), "Global Key Down Event");
    return true;
}

void GameWindow::onClose() {
    StopSound(nullptr);  // every sound stops first
    if (game.Running) GameMethods::CloseUpGame(game);
}

void GameWindow::onEndNow() {
    // No script runs another line once the game has stopped: the running
    // ones unwind, the close scripts among them.
    game.Running = false;
    StopMovie();
    Files.SyncAll();
    StopSound(nullptr);
    platform.quit(game.exitStatus);
}

void GameWindow::onButtonAction(int index) { GameButton_Action(index); }
bool GameWindow::onFieldKeyDown(const std::string& key) { return GameField_KeyDown(key); }
void GameWindow::onFieldTextChange() { GameField_TextChange(); }
void GameWindow::onFieldSelChange() { GameField_SelChange(); }
// The surface is composed by the core as it changes; painting needs nothing more.
void GameWindow::onPaint() {}

}  // namespace kl
