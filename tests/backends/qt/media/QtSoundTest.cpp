// The demo's sounds through the real Qt backend, offscreen: a stored sound
// resource through the audio sink, the separate chime through the media
// player. With or without an audio device a waiting sound returns and
// nothing crashes.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <filesystem>

#include "app/App.h"
#include "presentation/Game.h"
#include "media/Sound.h"
#include "backends/qt/QtPlatform.h"
#include "presentation/GameWindow.h"

using namespace kl;

TEST(QtSounds, TheDemosSoundsPlayWaitLoopAndStop) {
    int argc = 0;
    QtPlatform platform(argc, nullptr);
    Game game(platform);
    const std::string demo = std::string(KL_BINARY_DIR) + "/examples/Demo.app";
    // Without the packed demo the loader would wait in its modal alert.
    ASSERT_TRUE(std::filesystem::exists(demo + "/Contents/Resources/kestrelite.dat")) << "build the demo_game target";
    App::Open(game, demo);
    ASSERT_TRUE(game.window);
    ASSERT_TRUE(game.Running);
    GameWindow& w = *game.window;
    auto knock = w.sounds.GetSound("Knock"), chime = w.sounds.GetSound("Chime");
    ASSERT_TRUE(knock && chime);
    EXPECT_FALSE(knock->isQuickTimeSound);
    EXPECT_TRUE(chime->isQuickTimeSound);

    for (auto& s : {knock, chime}) {
        QElapsedTimer t;
        t.start();
        w.PlaySound(s->name, true);
        const qint64 ms = t.elapsed();
        EXPECT_TRUE(game.Running) << s->name;
        EXPECT_TRUE(s->prepared) << s->name;
        // The sounds are 0.15 and 0.3 seconds long; a wait never outlasts a
        // sound by more than the audio system's grace period.
        EXPECT_LT(ms, 5000) << s->name;
        std::printf("%s: waited %lld ms, length %.3f s\n", s->name.c_str(), (long long)ms, s->player->duration());
    }
    EXPECT_NEAR(chime->movieDuration, 0.3, 0.01);
    EXPECT_NEAR(knock->player->duration(), 0.15, 0.01);

    w.LoopSound(knock);
    w.LoopSound(chime);
    platform.waitUntil(platform.ticks() + 6);
    w.StopSound(nullptr);
    EXPECT_FALSE(w.IsSoundPlaying(nullptr));
    w.onClose();
    EXPECT_FALSE(game.Running);
}
