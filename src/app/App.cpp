// Start-up: finding the data file, loading it into the game model, and
// starting the game.
#include "app/App.h"

#include <exception>
#include <iostream>

#include "app/StartupReport.h"
#include "base/Paths.h"
#include "files/FileSlots.h"
#include "formats/datafile/Conversions.h"
#include "formats/datafile/DataFile.h"
#include "formats/datafile/DataFileWriter.h"
#include "formats/gamesource/GameSource.h"
#include "formats/datafile/Settings.h"
#include "formats/io/ByteReader.h"
#include "formats/text/Utf8.h"
#include "media/Sound.h"
#include "platform/FileSystem.h"
#include "platform/Platform.h"
#include "presentation/DialogTools.h"
#include "presentation/Game.h"
#include "presentation/GameEnd.h"
#include "presentation/GameMenuItem.h"
#include "presentation/GameWindow.h"
#include "presentation/Sprite.h"
#include "script/Method.h"
#include "script/Numbers.h"
#include "shell/Config.h"
#include "shell/DesktopShield.h"

namespace kl {

namespace {

const char* const kDamaged = "Data may be missing or corrupted. This program must now quit.";

void ImportGlobals(Game& game, const std::string& settings) {
    game.settings = DecodeSettings(settings);
    game.platform.setApplicationName(game.settings.thegamename);
}

}  // namespace

namespace {

// GameMethods.DealWithString of a record's bytes: marked UTF-8, unchanged.
std::string Utf8Text(std::string_view bytes) { return std::string(bytes); }

// The loader's steps 4 to 11 on either form of the records. stored(bytes)
// gives part of the file as stored bytes, which the cards and the library's
// sprites keep: their pictures are decoded when first shown.
template <class File, class Stored>
void BuildModel(Game& game, const File& f, Stored stored) {
    ImportGlobals(game, std::string(f.settings));
    if (game.settings.HideDesk) DesktopShieldWindow::Show(game);

    game.GlobalScripts.clear();
    for (const auto& s : f.globalScripts) game.GlobalScripts.push_back(Utf8Text(s));

    // Making the window applies the settings to it; it stays invisible until
    // the first card change.
    game.window = std::make_unique<GameWindow>(game);
    GameWindow& w = *game.window;
    w.Open();
    w.win.hide();

    w.sprites.Sprites.resize(1);
    for (const auto& r : f.sprites) {
        auto s = std::make_shared<KLSprite>();
        s->Name = std::string(r.name);
        s->Keep(stored(r.picture), stored(r.mask));
        w.sprites.Sprites.push_back(std::move(s));
    }

    w.sounds.Sounds.resize(1);
    for (const auto& r : f.sounds) {
        auto s = std::make_shared<KLSound>();
        s->name = std::string(r.name);
        if (r.data.empty()) {
            // Beside the data file, inside the game's own folders.
            s->fileName = std::string(r.fileName);
            s->soundFolderItem = w.Files.access.ResolveInGame(s->fileName, game.dataFolder).value_or(std::string());
            s->isQuickTimeSound = true;
        } else {
            s->data = std::string(r.data);
            s->isQuickTimeSound = IsQuickTimeSoundData(r.data);
        }
        w.sounds.Sounds.push_back(std::move(s));
    }

    w.Cards.resize(1);
    for (size_t i = 0; i < f.cards.size(); ++i) {
        auto c = std::make_shared<KLCard>();
        w.Cards.push_back(c);
        try {
            c->ImportFromString(stored(f.cards[i]), true, false);
        } catch (const DataError& e) {
            throw e.within("card " + std::to_string(i + 1));
        }
    }

    game.Methods.resize(1);
    for (const auto& r : f.methods) {
        auto m = std::make_shared<KLMethod>();
        m->Name = std::string(r.name);
        m->Parameters = std::string(r.parameters);
        m->ReturnType = r.returnType;
        m->Script = Utf8Text(r.script);
        game.Methods.push_back(std::move(m));
    }

    // The menu bar appends these to the Game menu when it is built from
    // game.GameMenuItems (events/).
    game.GameMenuItems.clear();
    for (const auto& r : f.menuItems) {
        auto m = std::make_shared<KLGameMenuItem>();
        m->text = Utf8Text(r.text);
        m->commandKey = Utf8Text(r.commandKey);
        m->script = Utf8Text(r.script);
        game.GameMenuItems.push_back(std::move(m));
    }
}

}  // namespace

void App::LoadModel(Game& game, const DataFile& f) {
    BuildModel(game, f, [](std::string_view b) { return StoredBytes::Copy(b); });
}

void App::LoadModel(Game& game, const DataFileView& f, const std::shared_ptr<const void>& file) {
    BuildModel(game, f, [&](std::string_view b) { return StoredBytes{file, b}; });
}

std::string App::FindDataFile(const FileSystem& fs, const std::string& gameArg) {
    return kl::FindDataFile(fs, gameArg);
}

std::shared_ptr<const std::string_view> App::PackedSource(const std::string& sourceDir, std::string* error) {
    struct Packed {
        std::string bytes;
        std::string_view view;
    };
    try {
        auto packed = std::make_shared<Packed>();
        packed->bytes = EncodeDataFile(source::PackSource(sourceDir).file);
        packed->view = packed->bytes;
        return {packed, &packed->view};
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        else std::cerr << "kestrelite: " << sourceDir << ": " << e.what() << "\n";
        return nullptr;
    }
}

void App::Open(Game& game, const std::string& gameArg) {
    Platform& p = game.platform;
    if (!p.hasMovieSupport()) {
        FatalQuit(game, "This application requires QuickTime.", config::kMovieFrameworkAddress);
        return;
    }
    std::string path;
    std::shared_ptr<const std::string_view> bytes;
    if (source::IsGameSource(gameArg)) {
        // A game source folder is packed in memory, as the tool would pack
        // it; its separate sounds and movies are looked for where packing
        // would put them.
        bytes = PackedSource(gameArg);
        if (!bytes) {
            FatalQuit(game, "Can't open kestrelite.dat.", kDamaged);
            return;
        }
        path = ChildPath(source::BesideFolder(gameArg), "kestrelite.dat");
    } else {
        path = App::FindDataFile(p.files(), gameArg);
        if (path.empty()) {
            StartupReport::NotFound(std::cerr, p.files(), gameArg);
            FatalQuit(game, "Can't find kestrelite.dat.", kDamaged);
            return;
        }
        bytes = p.files().holdFile(path, config::kMaxDataFileBytes);
        if (!bytes) {
            StartupReport::CannotRead(std::cerr, path);
            FatalQuit(game, "Can't open kestrelite.dat.", kDamaged);
            return;
        }
    }
    // The game's folder as an absolute path, however the game was named (a
    // bare "kestrelite.dat" from its own folder has no folder in its name).
    const std::string folder = ParentFolder(path).empty() ? std::string(".") : ParentFolder(path);
    const std::string resolved = p.files().canonicalPath(folder);
    game.dataFolder = resolved.empty() ? ParentFolder(path) : resolved;
    game.dataBytes = bytes;
    bool parsed = false;
    try {
        // The whole file is split into its records first, so that a damaged
        // file is reported before anything of the game is shown. The records
        // stay views into the file's bytes, which the cards share for their
        // pictures.
        const DataFileView f = ParseDataFileView(*bytes);
        parsed = true;
        LoadModel(game, f, bytes);
    } catch (const DataError& e) {
        // A file that is no game at all is called so in the alert as on standard error.
        if (!parsed && !StartupReport::HasSettingsRecord(*bytes)) {
            StartupReport::NotAGame(std::cerr, path);
            FatalQuit(game, StartupReport::NotAGameText(path) + ".", kDamaged);
            return;
        }
        FatalQuit(game, e.message(), kDamaged);
        return;
    } catch (...) {
        FatalQuit(game, "An unhandled exception occurred.", "App.Open");
        return;
    }
    try {
        Tools::RunGame(game);
    } catch (...) {
        game.Running = false;
        FatalQuit(game, "An unhandled exception occurred.", "Tools.RunGame");
    }
}

void Tools::RunGame(Game& game) {
    game.Running = true;
    GameWindow& w = *game.window;
    Window& win = w.win;
    // Shown far above the screen first, so that the first card change draws
    // the window before it is centred.
    win.setPosition(win.geometry().left, -5000);
    win.show();
    w.ChangeCard(game.settings.begincard);
    Tools::center(game, win);
    if (!game.settings.Centered) win.setPosition(win.geometry().left, 48);
    w.ExecuteScript(game.GlobalScript(kGlobalOpenGame), "Card " + Str(double(w.card)) + ", Open Event");
    w.events.mayDoMoved = true;
}

void Tools::center(Game& game, Window& w) {
    Rect s = game.platform.mainScreen();
    Rect g = w.geometry();
    int top = int(double(s.height) / 2 - double(g.height) / 2);
    int left = int(double(s.width) / 2 - double(g.width) / 2);
    w.setPosition(g.left, top);
    w.setPosition(left, top);
}

}  // namespace kl
