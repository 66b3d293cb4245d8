/*
 * Checks the about box's computed layout, the ways the box closes, and the fixed place of the
 * desktop shield. The layout is tested as a plain function of a text and its height. The other
 * tests open each window through the game, then act on the headless object the platform holds for
 * it and read back its state.
 */
#include <gtest/gtest.h>

#include "shell/Config.h"
#include "events/Support.h"
#include "shell/AboutWindow.h"
#include "shell/DesktopShield.h"

using namespace kl;

TEST(AboutBox, HeightFollowsTheText) {
    AboutLayout empty = AboutBoxLayout("", 0);
    // An empty text drops its whole block: the height is 96, not 0 + 108, and the credit moves up
    // to 14.
    EXPECT_EQ(empty.height, 96);
    EXPECT_EQ(empty.credit.top, 14);
    EXPECT_EQ(empty.ok.top + empty.ok.height, 96 - 20);
    AboutLayout two = AboutBoxLayout("one\rtwo", 32);
    EXPECT_EQ(two.height, 32 + 108);
    EXPECT_EQ(two.text.height, 32);
    EXPECT_EQ(two.credit.top, two.text.top + two.text.height + 12);  // 12 below the text
    EXPECT_EQ(two.address.top, two.credit.top + 14);
    EXPECT_EQ(two.ok.top + two.ok.height, two.height - 20);
    EXPECT_EQ(two.creditText, "Created with Kestrelite v1.6b2");
    EXPECT_EQ(two.addressText, config::kMakerWebAddress);
}

TEST(AboutBox, OkClosesAndTheAddressOpensTheBrowser) {
    test::EventGame g;
    GameMethods::AboutWindow(g.game, "Line one\rLine two");
    HeadlessAboutBox& box = g.platform.headlessAboutBox();
    ASSERT_TRUE(box.visible());
    EXPECT_EQ(box.layout().height, 32 + 108);  // two lines of 16 pixels headless
    box.pressOk();
    EXPECT_FALSE(box.visible());
    // Opened again because OK closed it. The single url entry below also shows that OK opened no
    // browser.
    GameMethods::AboutWindow(g.game, "");
    box.clickAddress();
    EXPECT_FALSE(box.visible());
    auto urls = g.platform.transcript().ofType("url");
    ASSERT_EQ(urls.size(), 1u);
    EXPECT_EQ(urls[0]["url"], config::kMakerWebAddress);
}

TEST(DesktopShield, CoversTheScreenBelowTheMenuBarAndStaysThere) {
    test::EventGame g;
    g.platform.setMainScreen({0, 0, 1024, 768});
    DesktopShieldWindow::Show(g.game);
    HeadlessDesktopShield& s = g.platform.headlessShield();
    EXPECT_TRUE(s.visible());
    // The top 20 pixels stay free for the menu bar, so the height is 768 - 20 = 748.
    EXPECT_EQ(s.geometry(), (Rect{0, 20, 1024, 748}));
    s.moveTo(100, 100);
    EXPECT_EQ(s.geometry(), (Rect{0, 20, 1024, 748}));
    s.click();  // brings the game window forward; nothing else happens
    EXPECT_TRUE(g.game.Running);
}
