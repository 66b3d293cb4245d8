// The sprite commands run from scripts: their effect on the slots, the
// redraw bookkeeping and the composed picture area, their errors, and the
// sprite queries.
#include <gtest/gtest.h>

#include "presentation/Helpers.h"

namespace kl::test {
namespace {

constexpr Color kBlack{0, 0, 0}, kBlue{0, 0, 255}, kRed{255, 0, 0}, kBrown{200, 100, 0};

class SpriteCommands : public ::testing::Test {
protected:
    SpriteCommands() {
        // The library: a 10 x 10 black ball shown once placed, a 4 x 4 blue
        // tile whose left half is opaque, and a ghost that is not drawn
        // until a command asks for it.
        library("Ball", Solid(10, 10, kBlack), nullptr, true);
        auto mask = MaskOf(4, 4, 255);
        mask->fill({0, 0, 2, 4}, kBlack);
        library("Tile", Solid(4, 4, kBlue), mask, true);
        library("Ghost", Solid(6, 6, kRed), nullptr, false);
        g.card(1).Picture = Solid(267, 291, kBrown);
        w.ChangeCard(1);
    }
    void library(const std::string& name, PicturePtr pic, PicturePtr mask, bool timeToDraw) {
        auto s = std::make_shared<KLSprite>();
        s->Name = name;
        s->MyPicture = std::move(pic);
        s->MyMask = std::move(mask);
        s->TimeToDraw = timeToDraw;
        w.sprites.Sprites.push_back(s);
    }
    void run(const std::string& script) {
        g.run(script, "Card 1, Button 2");
        ASSERT_EQ(g.lastError(), "") << script;
    }
    KLSprite& slot(int n) { return *w.sprites.GameSprites.at(size_t(n)); }
    Color at(int x, int y) { return w.win.surface().color(x + 5, y + 5); }
    double num(const std::string& expression) { return w.Math(expression); }

    TestGame g{2};
    GameWindow& w = g.w();
};

TEST_F(SpriteCommands, CreateFillsTheSlotWithoutDrawingAndAMoveShowsIt) {
    run("CREATESPRITE 3 | \"Ba\" + \"LL\"");
    KLSprite& s = slot(3);
    EXPECT_EQ(s.Name, "Ball");
    EXPECT_EQ(s.xScale, 100);
    EXPECT_EQ(s.yscale, 100);
    ASSERT_TRUE(s.Final);
    EXPECT_EQ(s.Final->width(), 10);
    EXPECT_NE(s.MyPicture, nullptr);
    EXPECT_EQ(s.MyPicture, w.sprites.Sprites[1]->MyPicture);  // shared with the library
    EXPECT_EQ(w.sprites.HighestSprite, 3);
    EXPECT_EQ(w.drawing.screenchanges, 0);
    EXPECT_EQ(at(0, 0), kBrown);  // not drawn yet
    run("MOVESPRITE 3 | 20 | 2 * 15");
    EXPECT_EQ(s.x, 20);
    EXPECT_EQ(s.y, 30);
    EXPECT_EQ(at(20, 30), kBlack);
    EXPECT_EQ(at(29, 39), kBlack);
    EXPECT_EQ(at(30, 40), kBrown);
    EXPECT_EQ(w.drawing.screenchanges, 0);
    // A lower CREATESPRITE does not lower the highest slot.
    run("CREATESPRITE 1 | \"Ball\"");
    EXPECT_EQ(w.sprites.HighestSprite, 3);
}

struct ErrorCase {
    const char* script;
    const char* message;
};

TEST_F(SpriteCommands, SlotNumbersAndNamesAreChecked) {
    const ErrorCase cases[] = {
        {"CREATESPRITE 100 | \"Ball\"", ""},
        {"CREATESPRITE 1.9 | \"Ball\"", ""},
        {"CREATESPRITE 101 | \"Ball\"", "Invalid sprite number: 101"},
        {"CREATESPRITE 0.5 | \"Ball\"", "Invalid sprite number: 0.5"},
        {"CREATESPRITE 1 | \"Nope\"", "No sprite by the name of \"Nope\"."},
        {"CREATESPRITE 500 | \"Nope\"", "No sprite by the name of \"Nope\"."},  // the name is tested first
        {"RECREATESPRITE 0 | \"Ball\"", "Invalid sprite number: 0"},
        {"RECREATESPRITE 1 | \"Nope\"", "No sprite by the name of \"Nope\"."},
        {"MOVESPRITE 0 | 1 | 2", "Invalid sprite number: 0"},
        {"PUSHSPRITE -3 | 1 | 2", "Invalid sprite number: -3"},
        {"FADESPRITE 100.5 | 1", "Invalid sprite number: 100.5"},
        {"KILLSPRITE 101", "Invalid sprite number: 101"},
    };
    for (const ErrorCase& c : cases) {
        TestGame t{1};
        t.w().sprites.Sprites.push_back(w.sprites.Sprites[1]);
        t.w().ChangeCard(1);
        t.run(c.script, "Card 1, Open Card Event");
        EXPECT_EQ(t.lastError(), c.message) << c.script;
        if (*c.message) {
            ASSERT_EQ(t.observer.errors.size(), 1u) << c.script;
            EXPECT_EQ(t.observer.errors[0].location, "Card 1, Open Card Event");
            EXPECT_EQ(t.observer.errors[0].statement, Script(c.script));
            EXPECT_FALSE(t.game.Running);
        }
    }
    TestGame t{1};
    t.w().sprites.Sprites.push_back(w.sprites.Sprites[1]);
    t.run("CREATESPRITE 100 | \"Ball\"\nCREATESPRITE 1.9 | \"ball\"");
    EXPECT_TRUE(t.w().sprites.GameSprites[100]);
    EXPECT_TRUE(t.w().sprites.GameSprites[1]);
    EXPECT_EQ(t.w().sprites.HighestSprite, 100);
}

TEST_F(SpriteCommands, EachCommandNamesTheMissingSprite) {
    const ErrorCase cases[] = {
        {"MOVESPRITE 7 | 1 | 2", "Tried to move a sprite that does not exist!"},
        {"PUSHSPRITE 7 | 1 | 2", "Tried to move a sprite that was never made!"},
        {"FADESPRITE 7 | 1", "Tried to FADE a SPRITE that was never made!"},
        {"XREPEATSPRITE 7 | 2", "Tried to XREPEAT a SPRITE that was never made!"},
        {"YREPEATSPRITE 7 | 2", "Tried to YREPEAT a SPRITE that was never made!"},
        {"XSCALESPRITE 7 | 50", "Tried to XSCALE a SPRITE that was never made!"},
        {"YSCALESPRITE 7 | 50", "Tried to YSCALE a SPRITE that was never made!"},
        {"SCALESPRITE 7 | 50", "Tried to SCALE a SPRITE that was never made!"},
        {"XFLIPSPRITE 7 | 1", "Tried to XFLIP a SPRITE that was never made!"},
        {"YFLIPSPRITE 7 | 1", "Tried to YFLIP a SPRITE that was never made!"},
        {"KILLSPRITE 7", "Tried to KILL a sprite that does not exist!"},
        {"HIDESPRITE 7", "Tried to hide a sprite that does not exist!"},
        {"SHOWSPRITE 7", "Tried to show a sprite that does not exist!"},
        {"RECREATESPRITE 7 | \"Ball\"", "Tried to RECREATE a SPRITE that was never made!"},
    };
    for (const ErrorCase& c : cases) {
        TestGame t{1};
        t.w().sprites.Sprites.push_back(w.sprites.Sprites[1]);
        t.w().ChangeCard(1);
        t.run(std::string(c.script) + "\nLETN AFTER = 1");
        EXPECT_EQ(t.lastError(), c.message) << c.script;
        EXPECT_EQ(t.observer.errors.size(), 1u) << c.script;
        EXPECT_EQ(t.w().drawing.screenchanges, 0) << c.script;
    }
}

TEST_F(SpriteCommands, ASingleMoveOfAShownSpriteRedrawsOnlyItsOldAndNewPlaces) {
    run("CREATESPRITE 1 | \"Ball\"\nMOVESPRITE 1 | 20 | 30");
    // A marker in the window away from the sprite: a partial redraw keeps it.
    w.win.surface().fill({5 + 200, 5 + 200, 3, 3}, kRed);
    run("MOVESPRITE 1 | 25 | 28 | 0");
    EXPECT_EQ(w.drawing.smartbounds, (std::array<int, 4>{20, 28, 15, 12}));
    EXPECT_EQ(at(200, 200), kRed);
    EXPECT_EQ(at(21, 38), kBrown);  // the uncovered part of the old place
    EXPECT_EQ(at(25, 28), kBlack);
    EXPECT_EQ(at(34, 37), kBlack);
    EXPECT_FALSE(w.drawing.drawsmart);
    // Moving back to the left: the rectangle starts at the new place.
    run("PUSHSPRITE 1 | -10 | 5");
    EXPECT_EQ(w.drawing.smartbounds, (std::array<int, 4>{15, 28, 20, 15}));
    EXPECT_EQ(at(200, 200), kRed);
    EXPECT_EQ(at(15, 33), kBlack);
    EXPECT_EQ(at(34, 28), kBrown);
}

TEST_F(SpriteCommands, FirstMoveAndPendingChangesRedrawTheWholePicture) {
    // A MOVESPRITE that makes a sprite drawable for the first time redraws it all.
    run("CREATESPRITE 1 | \"Ghost\"");
    w.win.surface().fill({5 + 200, 5 + 200, 3, 3}, kRed);
    run("MOVESPRITE 1 | 0 | 0");
    EXPECT_EQ(at(200, 200), kBrown);
    EXPECT_EQ(at(0, 0), kRed);
    // A move without redraw, then another: two changes, a full redraw.
    run("MOVESPRITE 1 | 40 | 40 | 1");
    EXPECT_EQ(w.drawing.screenchanges, 1);
    EXPECT_EQ(at(0, 0), kRed);  // not drawn yet
    EXPECT_EQ(at(40, 40), kBrown);
    w.win.surface().fill({5 + 200, 5 + 200, 3, 3}, kRed);
    run("MOVESPRITE 1 | 50 | 50");
    EXPECT_EQ(w.drawing.screenchanges, 0);
    EXPECT_EQ(at(200, 200), kBrown);
    EXPECT_EQ(at(0, 0), kBrown);
    EXPECT_EQ(at(50, 50), kRed);
    // Only the value 1 holds the redraw back.
    run("MOVESPRITE 1 | 60 | 60 | 1.5");
    EXPECT_EQ(at(60, 60), kRed);
    run("HIDESPRITE 1 | 1");
    EXPECT_EQ(at(60, 60), kRed);
    EXPECT_EQ(w.drawing.screenchanges, 1);
    run("SHOWSPRITE 1 | 1\nFADESPRITE 1 | 0 | 1");
    EXPECT_EQ(w.drawing.screenchanges, 3);
}

TEST_F(SpriteCommands, HideAndShowLeaveTimeToDrawAlone) {
    run("CREATESPRITE 1 | \"Ghost\"\nHIDESPRITE 1\nSHOWSPRITE 1");
    EXPECT_FALSE(slot(1).TimeToDraw);
    EXPECT_EQ(at(0, 0), kBrown);
    run("MOVESPRITE 1 | 0 | 0");  // its own place
    EXPECT_EQ(at(0, 0), kRed);
    run("HIDESPRITE 1");
    EXPECT_TRUE(slot(1).hidden);
    EXPECT_EQ(at(0, 0), kBrown);
    run("SHOWSPRITE 1");
    EXPECT_EQ(at(0, 0), kRed);
}

// The 10 x 10 ball after one command: its size on screen and fields.
struct ChangeCase {
    const char* script;
    int width, height;
    int xScale, yscale, xrepeat, yrepeat, fade;
    bool xFlipped;
};

TEST_F(SpriteCommands, ChangesRebuildTheSprite) {
    const ChangeCase cases[] = {
        {"FADESPRITE 1 | 128.9", 10, 10, 100, 100, 1, 1, 128, false},
        {"XREPEATSPRITE 1 | 3", 30, 10, 100, 100, 3, 1, 0, false},
        {"YREPEATSPRITE 1 | 2", 10, 20, 100, 100, 1, 2, 0, false},
        {"XSCALESPRITE 1 | 50", 5, 10, 50, 100, 1, 1, 0, false},
        {"YSCALESPRITE 1 | 250", 10, 25, 100, 250, 1, 1, 0, false},
        {"SCALESPRITE 1 | 1", 1, 1, 1, 1, 1, 1, 0, false},
        {"XFLIPSPRITE 1 | 1", 10, 10, 100, 100, 1, 1, 0, true},
        {"XFLIPSPRITE 1 | 1\nXFLIPSPRITE 1 | 2", 10, 10, 100, 100, 1, 1, 0, false},
        {"XFLIPSPRITE 1 | 1\nXFLIPSPRITE 1 | -1", 10, 10, 100, 100, 1, 1, 0, false},
        {"XFLIPSPRITE 1 | 1\nXFLIPSPRITE 1 | 0", 10, 10, 100, 100, 1, 1, 0, false},
    };
    for (const ChangeCase& c : cases) {
        run("CREATESPRITE 1 | \"Ball\"\n" + std::string(c.script));
        KLSprite& s = slot(1);
        EXPECT_TRUE(s.TimeToDraw) << c.script;
        ASSERT_TRUE(s.Final) << c.script;
        EXPECT_EQ(s.Final->width(), c.width) << c.script;
        EXPECT_EQ(s.Final->height(), c.height) << c.script;
        EXPECT_EQ(s.xScale, c.xScale) << c.script;
        EXPECT_EQ(s.yscale, c.yscale) << c.script;
        EXPECT_EQ(s.xrepeat, c.xrepeat) << c.script;
        EXPECT_EQ(s.yrepeat, c.yrepeat) << c.script;
        EXPECT_EQ(s.fade, c.fade) << c.script;
        EXPECT_EQ(s.XFlipped, c.xFlipped) << c.script;
        EXPECT_EQ(w.drawing.screenchanges, 0) << c.script;
    }
    run("CREATESPRITE 2 | \"Ball\"\nYFLIPSPRITE 2 | 1");
    EXPECT_TRUE(slot(2).YFlipped);
}

TEST_F(SpriteCommands, ScaledAndRepeatedPicturesCountInTheMemoryBudget) {
    // Each picture is within the bound of one picture; together they pass the budget.
    struct Case {
        const char* what;
        const char* script;
    } cases[] = {
        {"scaled", "CREATESPRITE 1 | \"Ball\"\nSCALESPRITE 1 | 10000\nCREATESPRITE 2 | \"Ball\"\nSCALESPRITE 2 | 10000"},
        {"repeated", "CREATESPRITE 1 | \"Ball\"\nXREPEATSPRITE 1 | 100\nYREPEATSPRITE 1 | 100\n"
                     "CREATESPRITE 2 | \"Ball\"\nXREPEATSPRITE 2 | 100\nYREPEATSPRITE 2 | 100"},
    };
    for (const Case& c : cases) {
        TestGame t{1};
        t.w().sprites.Sprites = w.sprites.Sprites;
        t.w().ChangeCard(1);
        t.w().engine.memoryBudget = size_t(12) << 20;  // 1000 x 1000 and its working copy fit once
        t.run(c.script, "Card 1, Button 2");
        EXPECT_EQ(t.lastError().rfind("OutOfMemoryException", 0), 0u) << c.what << ": " << t.lastError();
    }
}

// A small stored picture may declare a frame far larger than its bytes
// (a 64 KiB PICT of 2048 x 2048 white pixels here; 8192 x 8192 takes the same
// bytes): what decoding a library sprite will make is counted against the
// budget from the frame before it is made, and what the decoded pictures
// hold counts from then on, so sixteen of them stop with the usual report
// instead of taking gigabytes.
TEST_F(SpriteCommands, LibraryPicturesCountInTheMemoryBudgetBeforeTheyAreDecoded) {
    std::string pict("\0\0" "\0\0\0\0\x08\0\x08\0" "\0\x11\x02\xFF" "\x0C\0", 16);
    pict += std::string(24, '\0');  // the version 2 header's fields
    pict += std::string("\0\xFF", 2);
    pict.resize(64 << 10, '\0');
    const StoredBytes stored = StoredBytes::Copy(pict);
    TestGame t{1};
    for (int i = 1; i <= 16; ++i) {
        auto s = std::make_shared<KLSprite>();
        s->Name = "Big" + std::to_string(i);
        s->Keep(stored, {});
        t.w().sprites.Sprites.push_back(s);
    }
    t.w().ChangeCard(1);
    t.w().engine.memoryBudget = size_t(64) << 20;  // three such pictures at most
    std::string script;
    for (int i = 1; i <= 16; ++i) script += "CREATESPRITE " + std::to_string(i) + " | \"Big" + std::to_string(i) + "\"\n";
    t.run(script, "Card 1, Button 2");
    EXPECT_EQ(t.lastError().rfind("OutOfMemoryException", 0), 0u) << t.lastError();
    size_t decoded = 0;
    int made = 0;
    for (const auto& s : t.w().sprites.Sprites)
        if (s && s->MyPicture) {
            EXPECT_EQ(s->MyPicture->width(), 2048);
            decoded += s->DecodedBytes();
            ++made;
        }
    EXPECT_GE(made, 1);
    EXPECT_LE(made, 3);
    EXPECT_LE(decoded, t.w().engine.memoryBudget);
}

TEST_F(SpriteCommands, TheSameScaleCountsAChangeWithoutRebuilding) {
    run("CREATESPRITE 1 | \"Ball\"\nMOVESPRITE 1 | 0 | 0");
    slot(1).Final->fill({0, 0, 2, 2}, kBlue);  // marks the picture as it is
    run("SCALESPRITE 1 | 100 | 1\nXSCALESPRITE 1 | 100 | 1\nYSCALESPRITE 1 | 100 | 1");
    EXPECT_EQ(w.drawing.screenchanges, 3);
    run("SCALESPRITE 1 | 100");
    EXPECT_EQ(at(1, 1), kBlue);
    run("SCALESPRITE 1 | 200");
    EXPECT_EQ(at(1, 1), kBlack);
    EXPECT_EQ(at(19, 19), kBlack);
    EXPECT_EQ(at(20, 20), kBrown);
}

TEST_F(SpriteCommands, AMaskedScaledFlippedSpriteOverThePicture) {
    // The tile's opaque left half shows blue, its clear right half the card.
    run("CREATESPRITE 2 | \"Tile\"\nMOVESPRITE 2 | 10 | 10");
    EXPECT_EQ(at(11, 11), kBlue);
    EXPECT_EQ(at(12, 11), kBrown);
    run("SCALESPRITE 2 | 300\nXFLIPSPRITE 2 | 1");
    // 12 x 12 now, the opaque half on the right.
    EXPECT_EQ(at(10, 10), kBrown);
    EXPECT_EQ(at(15, 21), kBrown);
    EXPECT_EQ(at(16, 10), kBlue);
    EXPECT_EQ(at(21, 21), kBlue);
    EXPECT_EQ(at(22, 21), kBrown);
    // A higher slot covers it; fading the tile makes it clear.
    run("CREATESPRITE 3 | \"Ball\"\nMOVESPRITE 3 | 18 | 18");
    EXPECT_EQ(at(18, 18), kBlack);
    run("FADESPRITE 2 | 255");
    EXPECT_EQ(at(17, 12), kBrown);
    EXPECT_EQ(at(18, 18), kBlack);
}

TEST_F(SpriteCommands, KillLowersTheHighestSlotOnlyWhenItIsThatSlot) {
    run("CREATESPRITE 2 | \"Ball\"\nCREATESPRITE 5 | \"Ball\"\nMOVESPRITE 5 | 0 | 0");
    EXPECT_EQ(at(0, 0), kBlack);
    std::shared_ptr<KLSprite> killed = w.sprites.GameSprites[5];
    run("KILLSPRITE 2");
    EXPECT_EQ(w.sprites.HighestSprite, 5);
    run("KILLSPRITE 5");
    EXPECT_FALSE(w.sprites.GameSprites[5]);
    EXPECT_FALSE(killed->Final);
    EXPECT_FALSE(killed->TimeToDraw);
    EXPECT_EQ(w.sprites.HighestSprite, 4);  // by one, although slot 4 is empty
    EXPECT_EQ(at(0, 0), kBrown);
    EXPECT_EQ(num("SPRITEVALID(5)"), 0);
}

TEST_F(SpriteCommands, RecreateKeepsPlacementAndTransformsButNotTheFade) {
    run("CREATESPRITE 4 | \"Ball\"\nMOVESPRITE 4 | 30 | 40\nXSCALESPRITE 4 | 50\nXREPEATSPRITE 4 | 2\n"
        "YFLIPSPRITE 4 | 1\nFADESPRITE 4 | 100\nHIDESPRITE 4");
    run("RECREATESPRITE 4 | \"Ghost\"");
    KLSprite& s = slot(4);
    EXPECT_EQ(s.Name, "Ghost");
    EXPECT_EQ(s.x, 30);
    EXPECT_EQ(s.y, 40);
    EXPECT_EQ(s.xScale, 50);
    EXPECT_EQ(s.yscale, 100);
    EXPECT_EQ(s.xrepeat, 2);
    EXPECT_TRUE(s.YFlipped);
    EXPECT_EQ(s.fade, 0);
    EXPECT_FALSE(s.hidden);
    EXPECT_TRUE(s.TimeToDraw);
    ASSERT_TRUE(s.Final);
    EXPECT_EQ(s.Final->width(), 6);  // 3 pixels wide, twice
    EXPECT_EQ(s.Final->height(), 6);
    EXPECT_EQ(at(30, 40), kRed);
    EXPECT_EQ(at(36, 40), kBrown);
    EXPECT_EQ(w.sprites.HighestSprite, 4);
    // From a masked sprite to an unmasked one of the same size the old
    // picture, with its mask, is not reused.
    library("Dot", Solid(4, 4, kBlack), nullptr, true);
    run("CREATESPRITE 6 | \"Tile\"\nMOVESPRITE 6 | 100 | 100\nRECREATESPRITE 6 | \"Dot\" | 1");
    EXPECT_EQ(w.drawing.screenchanges, 1);
    run("MOVESPRITE 6 | 100 | 100");
    EXPECT_EQ(at(103, 100), kBlack);
}

struct QueryCase {
    const char* expression;
    double value;
};

TEST_F(SpriteCommands, QueriesAnswerWithoutErrors) {
    run("CREATESPRITE 1 | \"Ball\"\nMOVESPRITE 1 | -4 | 7\nXSCALESPRITE 1 | 50\nYSCALESPRITE 1 | 75\n"
        "XREPEATSPRITE 1 | 3\nFADESPRITE 1 | 9\nCREATESPRITE 2 | \"Tile\"\nCREATESPRITE 3 | \"Ball\"\nKILLSPRITE 3");
    // A sprite whose library picture is missing has no Final.
    w.sprites.GameSprites[9] = std::make_shared<KLSprite>();
    w.sprites.GameSprites[9]->x = 8;
    const QueryCase cases[] = {
        {"SPRITEVALID(1)", 1},     {"SPRITEVALID(0)", 0},     {"SPRITEVALID(101)", 0},
        {"SPRITEVALID(3)", 0},     {"SPRITEVALID(1.9)", 1},   {"SPRITEX(1)", -4},
        {"SPRITEY(1)", 7},         {"SPRITEX(3)", 0},         {"SPRITEWIDTH(1)", 15},
        {"SPRITEHEIGHT(1)", 7},    {"SPRITESCALE(1)", -1},    {"SPRITESCALE(2)", 100},
        {"SPRITEXSCALE(1)", 50},   {"SPRITEYSCALE(1)", 75},   {"SPRITEXREPEAT(1)", 3},
        {"SPRITEYREPEAT(1)", 1},   {"SPRITEFADE(1)", 9},      {"SPRITEFADE(2)", 0},
        {"SPRITEWIDTH(200)", 0},   {"SPRITEVALID(9)", 1},     {"SPRITEX(9)", 8},
        {"SPRITEWIDTH(9)", 0},     {"SPRITESCALE(9)", 0},     {"SPRITEXREPEAT(9)", 0},
        {"spritevalid(1) + 1", 2},
    };
    for (const QueryCase& c : cases) EXPECT_EQ(num(c.expression), c.value) << c.expression;
    EXPECT_EQ(g.lastError(), "");
}

TEST_F(SpriteCommands, TouchingTestsAreStrict) {
    // Ball 1 at (0, 0) and ball 2 beside it, sharing the edge x = 10.
    run("CREATESPRITE 1 | \"Ball\"\nCREATESPRITE 2 | \"Ball\"\nMOVESPRITE 2 | 10 | 0");
    const QueryCase cases[] = {
        {"SPRITESTOUCHING(1, 2)", 0},         {"SPRITESTOUCHING(2, 1)", 0},
        {"SPRITETOUCHINGXY(1, 0, 0)", 0},     {"SPRITETOUCHINGXY(1, 1, 1)", 1},
        {"SPRITETOUCHINGXY(1, 9, 9)", 1},     {"SPRITETOUCHINGXY(1, 10, 5)", 0},
        {"SPRITETOUCHINGXY(1, 5, 10)", 0},    {"SPRITETOUCHINGXY(2, 10.9, 5)", 0},
        {"SPRITETOUCHINGXY(2, 11, 5)", 1},
    };
    for (const QueryCase& c : cases) EXPECT_EQ(num(c.expression), c.value) << c.expression;
    run("PUSHSPRITE 2 | -1 | 9");
    EXPECT_EQ(num("SPRITESTOUCHING(1, 2)"), 1);
    run("HIDESPRITE 2");  // hidden sprites still touch
    EXPECT_EQ(num("SPRITESTOUCHING(1, 2)"), 1);
    run("PUSHSPRITE 2 | 0 | 1");
    EXPECT_EQ(num("SPRITESTOUCHING(1, 2)"), 0);
    EXPECT_EQ(g.lastError(), "");
}

TEST_F(SpriteCommands, TouchingTestsReportInvalidSlots) {
    const ErrorCase cases[] = {
        {"SPRITESTOUCHING(1, 3)", "Invalid sprite number: 3"},
        {"SPRITESTOUCHING(0, 1)", "Invalid sprite number: 0"},
        {"SPRITETOUCHINGXY(3, 1, 1)", "Invalid sprite number: 3"},
        {"SPRITETOUCHINGXY(101.5, 1, 1)", "Invalid sprite number: 101"},
    };
    for (const ErrorCase& c : cases) {
        TestGame t{1};
        t.w().sprites.Sprites.push_back(w.sprites.Sprites[1]);
        t.run("CREATESPRITE 1 | \"Ball\"");
        t.run(std::string("LETN R = ") + c.script + "\nLETN AFTER = 1", "Card 1, Key Down Event");
        ASSERT_EQ(t.observer.errors.size(), 1u) << c.script;
        EXPECT_EQ(t.observer.errors[0].message, c.message) << c.script;
        EXPECT_EQ(t.observer.errors[0].statement, c.script);
        EXPECT_EQ(t.observer.errors[0].location, "Card 1, Key Down Event");
        EXPECT_FALSE(t.game.Running);
    }
}

TEST_F(SpriteCommands, MissingUnitsReadAsZero) {
    run("CREATESPRITE 1 | \"Ball\"\nMOVESPRITE 1 | 12\nMOVESPRITE 1");
    EXPECT_EQ(slot(1).x, 0);
    EXPECT_EQ(slot(1).y, 0);
    run("PUSHSPRITE 1 | 2147483647 | 5\nPUSHSPRITE 1 | 2147483647 | 5");  // saturates, never wraps
    EXPECT_EQ(slot(1).x, 2147483647);
    EXPECT_EQ(num("SPRITETOUCHINGXY(1, 2147483647, 6)"), 0);
    g.run("CREATESPRITE 2");
    EXPECT_EQ(g.lastError(), "No sprite by the name of \"\".");
}

}  // namespace
}  // namespace kl::test
