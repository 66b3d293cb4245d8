#include "presentation/GameWindow.h"

#include "presentation/GameEnd.h"
#include "presentation/Sprite.h"
#include "presentation/WindowBuiltins.h"
#include "script/Arguments.h"
#include "script/Numbers.h"
#include "script/Text.h"

namespace kl {

GameWindow::GameWindow(Game& g)
    : game(g),
      platform(g.platform),
      win(g.platform.gameWindow()),
      engine(*this, g.platform, win, g.Running, g.Methods),
      timers(g.platform, [this] { return engine.runDepth > 0 || platform.insideScript(); }),
      Files(g.platform.files(), RootFolder, g.dataFolder, g.settings.thegamename) {
    Files.access.allowAnyFile = g.allowAnyFile;
    Files.launches.allowAll = g.allowLaunch;
    GameSockets.allowNetwork = g.allowNetwork;
    AddCommandBuiltins(engine);
    AddEventBuiltins(engine);
    AddMediaBuiltins(engine);
    AddNetBuiltins(engine);
    engine.tracer = g.tracer;
    MakeMovieControl();
    InstallTimerActions();
    GameField_Open();
    win.setEventSink(this);
}

GameWindow::~GameWindow() { win.setEventSink(nullptr); }

int GameWindow::wo() const { return GameMethods::GetWidthOffset(game); }
int GameWindow::ho() const { return GameMethods::GetHeightOffset(game); }

void GameWindow::ShowError(const std::string& location, const std::string& statement, const std::string& message) {
    GameMethods::ShowError(game, location, statement, message);
}

namespace {
// SPRITEX(n) = v and SPRITEY(n) = v: moves sprite n, and redraws unless the
// second argument is 1.
void MoveSprite(GameWindow& w, bool isX, const std::string& inner, double value) {
    ArgumentSet args = GameMethods::BreakUpByComma(inner);
    // Decided: a missing argument reads as 0 without being evaluated.
    int n = args.Count() >= 1 ? TruncToInt(w.Math(args.Arg(1))) : 0;
    if (!w.game.Running) return;
    if (n < 1 || n > 100) {
        w.engine.Error(w.engine.ScriptLine, "Invalid sprite number: " + Str(n));
        return;
    }
    if (size_t(n) >= w.sprites.GameSprites.size() || !w.sprites.GameSprites[size_t(n)]) {
        w.engine.Error(w.engine.ScriptLine, "Tried to move a sprite that does not exist!");
        return;
    }
    KLSprite& s = *w.sprites.GameSprites[size_t(n)];
    s.TimeToDraw = true;
    (isX ? s.x : s.y) = TruncToInt(value);
    ++w.drawing.screenchanges;
    bool noRedraw = args.Count() >= 2 && w.Math(args.Arg(2)) == 1;
    if (!noRedraw && w.game.Running) {
        w.DrawPicture();
        w.win.flush();  // push the back buffer to the screen
    }
}
}  // namespace

// The memory budget's share of the window: the field's text, what the
// sockets hold to send and of what they receive, the movie's decoded
// frames, the library's decoded sprite pictures (which the sprites made from them share) and every
// sprite's prepared picture.
size_t GameWindow::HeldBytes() const {
    size_t n = win.field().textSize() + GameSockets.HeldBytes() + (movie.TheMovie ? movie.TheMovie->heldBytes() : 0);
    for (const auto& s : sprites.Sprites)
        if (s) n += s->DecodedBytes();
    for (const auto& s : sprites.GameSprites)
        if (s && s->Final) n += size_t(s->Final->width()) * size_t(s->Final->height()) * 5;
    return n;
}

// True means the name was handled, even if the value was refused with an error; false means it is
// not one of these names.
bool GameWindow::SetGameValue(const std::string& base, const std::string& inner, double value) {
    if (base == "currentcard") {
        // With 10 cards, 10.5 passes and 11 fails; NaN fails the comparisons and is reported as
        // invalid.
        if (1 <= value && value < game.settings.numcards + 1) ChangeCard(TruncToInt(value));
        else engine.Error(engine.ScriptLine, "Invalid card: " + Str(value));
        return true;
    }
    if (base == "spritex" || base == "spritey") {
        MoveSprite(*this, base == "spritex", inner, value);
        return true;
    }
    return false;
}

}  // namespace kl
