// The sound of a click area or button comes after its menu command and
// before its script and card change, as the transcript shows.
#include <gtest/gtest.h>

#include "events/Support.h"
#include "media/SoundGame.h"

using namespace kl;

namespace {
// Drives a click area and then a button that each carry a menu command, a sound, a script and a
// card change, and compares the order in which their effects reach the transcript. Types flattens
// the transcript into one comma-separated string, adding the action to sound records, so a
// missing, extra or swapped record fails the comparison. OrderGame supplies the 30-tick sound and
// a global script whose BEEP marks the menu command.
std::string Types(HeadlessPlatform& p) {
    std::string out;
    for (const Json& r : p.transcript().records()) {
        std::string type = r["type"];
        if (type == "sound") type += " " + r["action"].get<std::string>();
        out += (out.empty() ? "" : ", ") + type;
    }
    return out;
}

struct OrderGame : test::EventGame {
    OrderGame() {
        auto s = std::make_shared<KLSound>();
        s->name = "Bell";
        s->data = test::SndOfTicks(30);
        w().sounds.Sounds.push_back(s);
        game.GlobalScripts[kGlobalSaveGame] = test::Script("BEEP");
        w().ChangeCard(1);
        platform.advanceTicks(1);
        // Emptied only after the card is shown, so that the records of the setup stay out of the
        // expected strings.
        platform.transcript() = Transcript();
    }
};
}  // namespace

TEST(ActionSounds, MenuCommandThenSoundThenScriptThenCardChange) {
    for (bool wait : {false, true}) {
        OrderGame g;
        auto a = std::make_shared<KLClickArea>();
        a->width = a->height = 100;
        a->enabled = true;
        a->clicknum = 1;
        a->dothemenu = true;
        a->domenu = 2;
        a->playSound = "Bell";
        a->SoundWaitFinished = wait;
        a->soundlooping = true;
        a->Script = test::Script("SPEAKSTRING \"script\"");
        a->gotocard = 2;
        g.card(1).ClickAreas.push_back(a);
        g.events("click 20 20\n");
        // Looping is requested in both passes, but the loop appears only when the script does not
        // wait for the sound.
        EXPECT_EQ(Types(g.platform), wait ? "beep, sound play, speak, card"
                                          : "beep, sound play, sound stop, sound loop, speak, card");
    }

    OrderGame b;
    auto& btn = *b.card(1).Buttons[1];
    btn.Caption = "Ring";
    btn.DoTheMenu = true;
    btn.Domenu = 2;
    btn.PlaySound = "Bell";
    btn.SoundWaitFinished = true;
    btn.Script = test::Script("SPEAKSTRING \"script\"");
    btn.GoToCard = 2;
    b.card(1).NumButtons = 1;
    b.w().ChangeCard(1);
    b.platform.transcript() = Transcript();
    b.events("button 1\n");
    EXPECT_EQ(Types(b.platform), "beep, sound play, speak, card");
    // The script waits for the sound's 30 ticks.
    auto t = [&](const char* type) { return b.platform.transcript().ofType(type).at(0)["t"].get<int64_t>(); };
    // Compared as a difference because the clock has already moved during setup.
    EXPECT_EQ(t("speak") - t("sound"), 30);
}
