// The window and control geometry of every window size and button count,
// checked the same way on the headless and on the Qt window.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "presentation/Game.h"
#include "formats/datafile/Records.h"
#include "presentation/GameWindow.h"

namespace kl::test {

struct Place {
    int left, top;
};

// Where the shown buttons of a card with B buttons stand at window size 1
// (wo and ho are added for the other sizes).
inline const std::vector<Place>& ShownButtons(int count) {
    static const std::vector<std::vector<Place>> kPlaces = {
        {},
        {{5, 303}},
        {{142, 303}, {279, 303}},
        {{70, 303}, {210, 303}, {350, 303}},
        {{210, 303}, {70, 333}, {210, 333}, {350, 333}},
        {{5, 303}, {142, 303}, {279, 303}, {416, 303}, {5, 333}},
        {{70, 303}, {210, 303}, {350, 303}, {70, 333}, {210, 333}, {350, 333}},
        {{5, 303}, {142, 303}, {279, 303}, {416, 303}, {5, 333}, {142, 333}, {279, 333}},
        {{5, 303}, {142, 303}, {279, 303}, {416, 303}, {5, 333}, {142, 333}, {279, 333}, {416, 333}},
    };
    return kPlaces[size_t(count)];
}

struct SizeCase {
    int windowSize, wo, ho;
};
inline const SizeCase kSizes[] = {{0, -21, -66}, {1, 0, 0}, {2, 44, 24}, {3, 125, 70}};
inline std::string SizeName(const ::testing::TestParamInfo<SizeCase>& info) {
    return "WindowSize" + std::to_string(info.param.windowSize);
}

// Gives the game's cards 1 to 9 the button counts 0 to 8 (with captions)
// and makes card 10 a wide card with two buttons. The game needs 10 cards.
inline void MakeLayoutCards(GameWindow& w) {
    for (int n = 1; n <= 10; ++n) {
        KLCard& c = *w.Cards.at(size_t(n));
        c.NumButtons = n <= 9 ? n - 1 : 2;
        c.WidePicture = n == 10;
        for (int b = 1; b <= 8; ++b) {
            if (!c.Buttons[size_t(b)]) c.Buttons[size_t(b)] = std::make_shared<KLButton>();
            KLButton& k = *c.Buttons[size_t(b)];
            k.Caption = "Button " + std::to_string(b);
            k.Visible = k.Enabled = true;
        }
    }
}

// Shows every layout card and checks the window, the buttons, the field and
// the picture area against the numbers of the window size.
inline void CheckLayouts(GameWindow& w, const SizeCase& s) {
    MakeLayoutCards(w);
    Window& win = w.win;
    for (int n = 1; n <= 10; ++n) {
        SCOPED_TRACE("window size " + std::to_string(s.windowSize) + ", card " + std::to_string(n));
        w.ChangeCard(n);
        const KLCard& c = *w.Cards[size_t(n)];
        Rect g = win.geometry();
        EXPECT_EQ(g.width, 550 + 2 * s.wo);
        EXPECT_EQ(g.height, (c.NumButtons ? 361 : 301) + s.ho);
        for (int i = 0; i < 8; ++i) {
            SCOPED_TRACE("button " + std::to_string(i));
            if (i < c.NumButtons) {
                Place p = c.WidePicture ? ShownButtons(2)[size_t(i)] : ShownButtons(c.NumButtons)[size_t(i)];
                EXPECT_EQ(win.button(i).geometry(), (Rect{p.left + s.wo, p.top + s.ho, 129, 20}));
                EXPECT_TRUE(win.button(i).visible());
                EXPECT_EQ(win.button(i).caption(), "Button " + std::to_string(i + 1));
            } else {
                EXPECT_FALSE(win.button(i).visible());
            }
        }
        EXPECT_EQ(w.PictureHeight, 291 + s.ho);
        if (c.WidePicture) {
            EXPECT_EQ(w.PictureWidth, 540 + 2 * s.wo);
            EXPECT_EQ(win.field().geometry().top, -500);
            EXPECT_FALSE(win.field().visible());
            EXPECT_FALSE(win.field().enabled());
        } else {
            EXPECT_EQ(w.PictureWidth, 267 + s.wo);
            EXPECT_EQ(win.field().geometry(), (Rect{279 + s.wo, 6, 265 + s.wo, 289 + s.ho}));
            EXPECT_TRUE(win.field().visible());
            EXPECT_TRUE(win.field().enabled());
        }
        ASSERT_TRUE(w.drawing.BlankPicture);
        EXPECT_EQ(w.drawing.BlankPicture->width(), w.PictureWidth);
        EXPECT_EQ(w.drawing.BlankPicture->height(), w.PictureHeight);
    }
}

}  // namespace kl::test
