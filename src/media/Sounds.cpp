// The game window's sound operations: lookup by name, play (and wait), loop,
// stop and the playing test; and the servicing of movies during waits.
#include <algorithm>
#include <cmath>

#include "media/Sound.h"
#include "platform/FileSystem.h"
#include "presentation/DialogTools.h"
#include "presentation/GameEnd.h"
#include "presentation/GameWindow.h"
#include "script/Faults.h"
#include "script/Text.h"
#include "formats/text/Visible.h"

namespace kl {

namespace {

// Runs an operation that may prepare s. Inside a script run a preparation
// fault goes on to the engine's own handler, which reports it with the
// statement; the sound of an event (card, button, click area) has no run
// around it, so it is reported here in the same form, and the game ends.
template <class Op>
bool Preparing(GameWindow& w, Op op) {
    if (w.engine.runDepth > 0) {
        op();
        return true;
    }
    try {
        op();
        return true;
    } catch (...) {
        if (w.game.Running)
            GameMethods::ShowError(w.game, w.engine.ScriptLocation, w.engine.ScriptLine,
                                   DialogTools::ErrorToString(std::current_exception()) + " (PlaySound)");
        return false;
    }
}

// The ticks left until s has played to its end, or for a QuickTime sound to
// a tenth of a second before it (at least one).
int64_t TicksLeft(const KLSound& s) {
    double end = s.player->duration();
    if (s.isQuickTimeSound) end = std::min(end, s.movieDuration - 0.1);
    double left = end - s.player->position();
    if (!(left > 0)) return 1;
    return std::max<int64_t>(1, int64_t(std::ceil(std::min(left, 1e9) * 60)));
}

// A QuickTime sound kept in a separate file that is not there: the player is
// told which file, once, before the play fails as it always has.
void NoteMissingFile(GameWindow& w, KLSound& s) {
    if (s.prepared || s.missingNoted || !s.isQuickTimeSound || !s.data.empty()) return;
    if (!s.soundFolderItem.empty() && w.platform.files().exists(s.soundFolderItem)) return;
    s.missingNoted = true;
    const std::string looked = s.soundFolderItem.empty() ? s.fileName : s.soundFolderItem;
    WriteNote("sound \"" + s.name + "\" needs the file \"" + s.fileName + "\" beside the game, and it is not there (" +
              looked + ")");
    if (w.game.observer) w.game.observer->soundFileMissing(s.name, s.fileName);
}

}  // namespace

std::shared_ptr<KLSound> SoundSlots::GetSound(const std::string& name) const {
    for (size_t i = 1; i < Sounds.size(); ++i)
        if (Sounds[i] && EqualsNoCase(Sounds[i]->name, name)) return Sounds[i];
    return nullptr;
}

void GameWindow::PlaySound(const std::string& name, bool wait) {
    BusyCursorOff busy(platform);
    std::shared_ptr<KLSound> s = sounds.GetSound(name);
    if (!s) {
        GameMethods::ShowError(game, engine.ScriptLocation, engine.ScriptLine, "Sound \"" + name + "\" can't be found.");
        return;
    }
    NoteMissingFile(*this, *s);
    // A sound already playing starts again from the beginning.
    if (!Preparing(*this, [&] {
            s->Stop();
            s->Play(platform);
        }))
        return;
    sounds.LastSound = s;
    if (!wait) return;
    // No time limit and no game events meanwhile. Each pass waits out what
    // is left of the sound, asking on the way whether it has ended; the
    // headless clock jumps to the end.
    auto done = [&s] { return !s->IsPlaying() || s->IsAtEnd(); };
    while (!done()) {
        if (s->isQuickTimeSound) GameMethods::MoviesTask(game);
        platform.backgroundTask();
        if (done()) break;
        platform.waitUntil(platform.ticks() + TicksLeft(*s), done);
    }
}

void GameWindow::LoopSound(const std::shared_ptr<KLSound>& s) {
    std::shared_ptr<KLSound> target = s ? s : sounds.LastSound;
    if (!target) return;
    NoteMissingFile(*this, *target);
    Preparing(*this, [&] {
        target->Stop();
        target->PlayLooping(platform);
    });
}

void GameWindow::StopSound(const std::shared_ptr<KLSound>& s) {
    if (s) {
        s->Stop();
        return;
    }
    for (size_t i = 1; i < sounds.Sounds.size(); ++i)
        if (sounds.Sounds[i]) sounds.Sounds[i]->Stop();
}

bool GameWindow::IsSoundPlaying(const std::shared_ptr<KLSound>& s) const {
    if (s) return s->IsPlaying();
    for (size_t i = 1; i < sounds.Sounds.size(); ++i)
        if (sounds.Sounds[i] && sounds.Sounds[i]->IsPlaying()) return true;
    return false;
}

// Movies are served only while a QuickTime sound plays.
void GameWindow::PollMovies() {
    for (size_t i = 1; i < sounds.Sounds.size(); ++i) {
        if (sounds.Sounds[i] && sounds.Sounds[i]->IsPlaying() && sounds.Sounds[i]->isQuickTimeSound) {
            GameMethods::MoviesTask(game);
            return;
        }
        platform.backgroundTask();
    }
}

void GameMethods::MoviesTask(Game& game) {
    game.platform.serviceMovies();
    // The movie control shows its frame of this moment.
    if (game.window) game.window->ServiceMovie();
}

}  // namespace kl
