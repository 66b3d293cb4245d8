// Opening the window and changing cards.
#include <exception>
#include <new>

#include "files/FileAccess.h"
#include "formats/datafile/Conversions.h"
#include "formats/styl/Styl.h"
#include "platform/FileSystem.h"
#include "presentation/DialogTools.h"
#include "presentation/GameEnd.h"
#include "presentation/GameEnd.h"
#include "presentation/GameWindow.h"
#include "script/Numbers.h"
#include "script/VariableStores.h"

namespace kl {

namespace {

// The picture of a card being left goes through its stored form and back,
// since a card keeps its picture in that form. The round trip is lossless, so a
// picture unchanged since it was decoded from its stored bytes is kept as it
// is. A round trip that yields no picture keeps the picture as it was, so
// that a codec fault never loses it.
void RoundTrip(KLCard& c) {
    if (!c.Picture || c.PictureUnchanged()) return;
    std::string data = Conversions::PictureToString(c.Picture);
    PicturePtr back = Conversions::StringToPicture(data, false);
    if (!back) return;
    c.Picture = std::move(back);
    c.PictureStoredAs(std::move(data));
}

}  // namespace

void GameWindow::Open() {
    BusyCursorOff busy(platform);
    try {
        const Settings& s = game.settings;
        win.setDecorations(s.hidetitlebar);
        sprites.GameSprites.resize(101);
        RootFolder = ApplicationFolder(game.dataFolder);
        PictureHeight = 291 + ho();
        win.setTitle(s.thegamename);
        win.setSize(550 + 2 * wo(), 361 + ho());
        win.field().setGeometry({279 + wo(), 6, 265 + wo(), 289 + ho()});
        engine.vars->Clear();
    } catch (...) {
        DialogTools::ExceptionDialog(game, std::current_exception(), "GameWindow.Open");
    }
}

std::shared_ptr<KLCard> GameWindow::CurrentCard() const {
    return card >= 1 && size_t(card) < Cards.size() ? Cards[size_t(card)] : nullptr;
}

PicturePtr GameWindow::ShownPicture(const std::shared_ptr<KLCard>& c) {
    if (!c) return nullptr;
    PicturePtr p = c->ShownPicture();
    drawing.CardPictures.shown(c);
    return p;
}

bool GameWindow::LayOutCard(const KLCard& c) {
    TextField& field = win.field();
    FixButtons(c.NumButtons);
    if (c.WidePicture) {
        PictureWidth = 540 + 2 * wo();
        Rect g = field.geometry();
        field.setGeometry({g.left, -500, g.width, g.height});
        field.setEnabled(false);
        field.setVisible(false);
    } else {
        PictureWidth = 267 + wo();
        Rect g = field.geometry();
        if (g.top != 6) {
            field.setGeometry({g.left, 6, g.width, g.height});
            field.setEnabled(true);
            field.setVisible(true);
        }
    }
    const bool relaid = drawing.BlankPicture && !drawing.AreaIs(PictureWidth, PictureHeight);
    MakeNewScrap();
    if (!drawing.BlankPicture) return false;  // the alert has been shown; nothing is drawn
    drawing.MayDrawpicture = true;
    if (relaid) {
        // Between a wide and a normal card the picture area changes its shape:
        // the window is erased, as the system would erase what the wide picture
        // left beside the frames (the row below the field is not framed).
        win.surface().fillAll(win.backgroundColor());
        win.update(win.surface().bounds());
    }
    DrawBoxes();
    if (win.backgroundColor() != c.BGColor) {
        // The window is erased in its new colour; its frames are drawn again
        // at once, as its paint handler would (the picture follows below).
        win.setBackgroundColor(c.BGColor);
        DrawBoxes();
    }
    return true;
}

void GameWindow::ShowCardAsIs(int n) {
    if (n < 1 || size_t(n) >= Cards.size() || !Cards[size_t(n)]) return;
    card = n;
    drawing.MayDrawpicture = false;
    if (!LayOutCard(*Cards[size_t(n)])) return;
    win.show();
}

void GameWindow::ChangeCard(int n) {
    BusyCursorOff busy(platform);
    if (n < 1 || n > game.settings.numcards || size_t(n) >= Cards.size() || !Cards[size_t(n)]) {
        DialogTools::Fatal(game, "Invalid card passed to GameWindow.ChangeCard: " + Str(double(n)));
        game.exitStatus = 1;
        GameMethods::CloseUpGame(game);  // the close scripts still run
        return;
    }
    TextField& field = win.field();
    field.setReadOnly(true);
    fieldGuard.EditFix = 0;
    drawing.MayDrawpicture = false;

    const bool first = !CurrentCard();
    if (!first) SetVariable("RecentCard", double(card));
    if (auto left = CurrentCard()) {
        if (!left->Scripts[kCardClose].empty()) {
            ExecuteScript(left->Scripts[kCardClose], "Card " + Str(double(card)) + ", Close Card Event");
            if (!game.Running) return;
        }
        RoundTrip(*left);
    }

    card = n;
    if (game.observer) game.observer->cardChanged(n);
    KLCard& c = *Cards[size_t(n)];
    if (!LayOutCard(c)) return;
    for (int i = 1; i <= std::min(c.NumButtons, 8); ++i)
        if (c.Buttons[size_t(i)]) c.Buttons[size_t(i)]->PosessPushButton(win.button(i - 1));
    if (!c.WidePicture) {
        field.setStyledText(c.Text, ParseStyl(c.Styl));
        field.setSelection(0, 0);
        field.scrollToTop();
    }
    win.show();
    win.bringToFront();
    DrawPicture();
    if (!c.PlaySound.empty()) {
        PlaySound(c.PlaySound, c.SoundWaitFinished);
        if (c.SoundLooping && !c.SoundWaitFinished) LoopSound(sounds.GetSound(c.PlaySound));
    }
    if (first) {
        timers.ScriptTimer.setMode(1);
    } else {
        ExecuteScript(c.Scripts[kCardOpen], "Card " + Str(double(n)) + ", Open Card Event");
    }
}

void GameWindow::MakeNewScrap() {
    if (drawing.AreaIs(PictureWidth, PictureHeight)) return;
    drawing.BlankPicture.reset();
    try {
        drawing.BlankPicture = std::make_shared<Picture>(PictureWidth, PictureHeight);
    } catch (const std::exception&) {
        FatalQuit(game, "This application has run out of memory and must now quit.");
    }
}

}  // namespace kl
