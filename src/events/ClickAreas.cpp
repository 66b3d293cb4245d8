// The actions of click areas and game buttons, and the menu commands they
// can trigger. The order is fixed: menu command, sound, script, card change.
#include "presentation/GameEnd.h"
#include "presentation/GameWindow.h"
#include "script/Numbers.h"
#include "shell/AboutWindow.h"

namespace kl {

namespace {
// A card's, area's or button's sound: restart it (waiting when asked), then
// loop it, unless it was waited for.
void ActionSound(GameWindow& w, const std::string& name, bool waitFinished, bool looping) {
    if (name.empty()) return;
    w.PlaySound(name, waitFinished);
    if (looping && !waitFinished) w.LoopSound(w.sounds.GetSound(name));
}
}  // namespace

void GameWindow::HandleCA(const std::shared_ptr<KLClickArea>& ca) {
    if (!ca) return;
    SetVariable("ClickNum", double(ca->clicknum));
    if (ca->dothemenu) HandleDoMenu(ca->domenu);
    ActionSound(*this, ca->playSound, ca->SoundWaitFinished, ca->soundlooping);
    if (!ca->Script.empty()) ExecuteScript(ca->Script, CardLocation(", Click-Area " + Str(double(ca->clicknum))));
    if (game.Running && ca->gotocard >= 1 && ca->gotocard <= game.settings.numcards) ChangeCard(ca->gotocard);
}

void GameWindow::GameButton_Action(int index) {
    auto c = CurrentCard();
    if (!c || index < 0 || index > 7) return;
    auto b = c->Buttons[size_t(index) + 1];
    if (!b) return;
    if (b->DoTheMenu) HandleDoMenu(b->Domenu);
    ActionSound(*this, b->PlaySound, b->SoundWaitFinished, b->soundlooping);
    if (!b->Script.empty()) {
        ExecuteScript(b->Script, CardLocation(", Button " + Str(double(index + 1))));
        if (!game.Running) return;
    }
    if (b->GoToCard >= 1 && b->GoToCard <= game.settings.numcards) ChangeCard(b->GoToCard);
}

void GameWindow::HandleDoMenu(int n) {
    switch (n) {
        case 0: ExecuteScript(game.GlobalScript(kGlobalNewGame), "Global New Game Menu Event"); break;
        case 1: ExecuteScript(game.GlobalScript(kGlobalOpenGameMenu), "Global Open Game Menu Event"); break;
        case 2: ExecuteScript(game.GlobalScript(kGlobalSaveGame), "Global Save Game Menu Event"); break;
        case 3: GameMethods::CloseUpGame(game); break;
        case 4: GameMethods::AboutWindow(game, game.settings.AboutTXT); break;
        default: break;
    }
}

}  // namespace kl
