#include "automation/StateDump.h"

#include "presentation/Game.h"
#include "automation/Json.h"
#include "presentation/GameWindow.h"
#include "presentation/Sprite.h"
#include "platform/Platform.h"
#include "platform/ShellWindows.h"

namespace kl {

namespace {

std::string RectJson(const Rect& r) {
    return JsonObject().add("left", r.left).add("top", r.top).add("width", r.width).add("height", r.height).str();
}

// The window, its field and its eight buttons as a user sees them.
void AddWindow(JsonObject& o, const GameWindow& gw) {
    Window& win = gw.win;
    const Color bg = win.backgroundColor();
    o.addRaw("window", JsonObject()
                           .add("title", win.title())
                           .addRaw("geometry", RectJson(win.geometry()))
                           .add("visible", win.visible())
                           .add("background", int((bg.r << 16) | (bg.g << 8) | bg.b))
                           .add("picturewidth", gw.PictureWidth)
                           .add("pictureheight", gw.PictureHeight)
                           .str());
    TextField& f = win.field();
    o.addRaw("field", JsonObject()
                          .add("text", f.text())
                          .add("selstart", f.selStart())
                          .add("sellength", f.selLength())
                          .add("readonly", f.readOnly())
                          .add("visible", f.visible())
                          .add("enabled", f.enabled())
                          .addRaw("geometry", RectJson(f.geometry()))
                          .str());
    std::vector<std::string> buttons;
    for (int i = 0; i < 8; ++i) {
        PushButton& b = win.button(i);
        buttons.push_back(JsonObject()
                              .addRaw("geometry", RectJson(b.geometry()))
                              .add("caption", b.caption())
                              .add("visible", b.visible())
                              .add("enabled", b.enabled())
                              .add("bold", b.bold())
                              .add("italic", b.italic())
                              .add("underline", b.underline())
                              .str());
    }
    o.addRaw("buttons", JsonArray(buttons));
}

// The filled sprite slots.
std::string SpriteSlots(const GameWindow& gw) {
    std::vector<std::string> slots;
    for (size_t i = 1; i < gw.GameSprites.size(); ++i) {
        const KLSprite* s = gw.GameSprites[i].get();
        if (!s) continue;
        JsonObject j;
        j.add("slot", int(i)).add("name", s->Name).add("x", s->x).add("y", s->y);
        j.add("width", s->Final ? s->Final->width() : 0).add("height", s->Final ? s->Final->height() : 0);
        j.add("hidden", s->hidden).add("timetodraw", s->TimeToDraw);
        j.add("xscale", s->xScale).add("yscale", s->yscale).add("xflipped", s->XFlipped).add("yflipped", s->YFlipped);
        j.add("fade", s->fade).add("xrepeat", s->xrepeat).add("yrepeat", s->yrepeat);
        slots.push_back(j.str());
    }
    return JsonArray(slots);
}

// The text window once a game has used it: what it shows and whether it is open.
void AddTextWindow(JsonObject& o, const TextWindow& tw) {
    if (!tw.isOpen() && tw.title().empty() && tw.text().empty()) return;
    const Rect g = tw.geometry();
    o.addRaw("textwindow", JsonObject()
                               .add("open", tw.isOpen())
                               .add("title", tw.title())
                               .add("text", tw.text())
                               .add("width", g.width)
                               .add("height", g.height)
                               .str());
}

}  // namespace

std::string DumpState(const Game& game) {
    const Settings& s = game.settings;
    JsonObject settings;
    settings.add("numcards", s.numcards)
        .add("gamename", s.thegamename)
        .add("hidedesk", s.HideDesk)
        .add("centered", s.Centered)
        .add("fullscreen", s.Fullscreen)
        .add("about", s.AboutTXT)
        .add("windowsize", s.WindowSize)
        .add("begincard", s.begincard)
        .add("hasnewmenu", s.HasNewMenu)
        .add("hasopensavemenus", s.HasOpenSaveMenus)
        .add("hasgamemenu", s.HasGameMenu)
        .add("gamemenuname", s.GameMenuName)
        .add("hidetitlebar", s.hidetitlebar);
    JsonObject o;
    o.addRaw("settings", settings.str()).add("running", game.Running);
    o.add("globalscripts", int(game.GlobalScripts.size()));
    o.add("methods", int(game.Methods.size()) - 1);
    o.add("menuitems", int(game.GameMenuItems.size()));
    if (const GameWindow* w = game.window.get()) {
        o.add("card", w->card);
        o.add("cards", int(w->Cards.size()) - 1);
        o.add("sprites", w->SpriteCount());
        o.add("sounds", w->SoundCount());
        AddWindow(o, *w);
        o.addRaw("spriteslots", SpriteSlots(*w));
        o.add("highestsprite", w->HighestSprite);
        if (w->MasterTimer)
            o.addRaw("timer", JsonObject()
                                  .add("mode", w->MasterTimer->mode())
                                  .add("period", w->MasterTimer->period())
                                  .add("script", w->TimerScript)
                                  .str());
    }
    AddTextWindow(o, game.platform.textWindow());
    return o.str();
}

}  // namespace kl
