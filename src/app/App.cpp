// The loader. (Being built.)
#include "app/App.h"

#include "app/Game.h"
#include "commands/DialogTools.h"
#include "platform/FileSystem.h"
#include "platform/Platform.h"
#include "presentation/GameWindow.h"

namespace kl {

std::string App::FindDataFile(const FileSystem& fs, const std::string& gameArg) {
    std::string base = gameArg;
    if (base.empty()) base = ChildPath(ParentFolder(ParentFolder(fs.executablePath())), "Resources");
    if (fs.isDirectory(base)) {
        for (const char* sub : {"kestrelite.dat", "Contents/Resources/kestrelite.dat"}) {
            std::string p = ChildPath(base, sub);
            if (fs.exists(p) && !fs.isDirectory(p)) return p;
        }
        return {};
    }
    return fs.exists(base) ? base : std::string();
}

void App::Open(Game& game, const std::string& gameArg) {
    const std::string detail = "Data may be missing or corrupted. This program must now quit.";
    std::string path = FindDataFile(game.platform.files(), gameArg);
    if (path.empty()) {
        DialogTools::FatalVerbose(game, "Can't find kestrelite.dat.", detail);
        game.exitStatus = 1;
        game.platform.quit(1);
        return;
    }
    game.window = std::make_unique<GameWindow>(game);
    Tools::RunGame(game);
}

void Tools::RunGame(Game& game) { game.Running = true; }

void Tools::center(Game& game, Window& w) {
    Rect s = game.platform.mainScreen();
    Rect g = w.geometry();
    int top = int(double(s.height) / 2 - double(g.height) / 2);
    int left = int(double(s.width) / 2 - double(g.width) / 2);
    w.setPosition(g.left, top);
    w.setPosition(left, top);
}

}  // namespace kl
