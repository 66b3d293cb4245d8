#include <gtest/gtest.h>

#include <functional>

#include "formats/text/Utf8.h"
#include "backends/headless/HeadlessPlatform.h"
#include "backends/headless/HeadlessWindow.h"

using namespace kl;

TEST(HeadlessTimers, CallBackEveryPeriodInVirtualTimeUntilStopped) {
    HeadlessPlatform p;
    auto t = p.createTimer();
    int fired = 0;
    t->setCallback([&] { ++fired; });
    t->start(100);
    p.advanceMicroseconds(950'000);
    EXPECT_EQ(fired, 9);
    t->stop();
    p.advanceMicroseconds(1'000'000);
    EXPECT_EQ(fired, 9);
}

TEST(HeadlessDialogs, TakeQueuedAnswersThenDefaults) {
    HeadlessPlatform p;
    p.headlessDialogs().queue({DialogAnswer::Cancel, ""});
    MessageBoxRequest req;
    req.message = "Sure?";
    req.action = "OK";
    req.cancel = "Cancel";
    EXPECT_EQ(p.dialogs().messageBox(req), "Cancel");
    EXPECT_EQ(p.dialogs().messageBox(req), "OK");
    ASSERT_EQ(p.transcript().ofType("alert").size(), 2u);
    EXPECT_EQ(p.transcript().ofType("alert")[0]["answer"], "Cancel");
    EXPECT_EQ(p.transcript().ofType("alert")[0]["default"], false);
    EXPECT_EQ(p.transcript().ofType("alert")[1]["default"], true);
}

// The surface is made on first use: whatever sizing and erasing came before,
// it shows what an eagerly made surface would.
TEST(HeadlessWindowSurface, SizedAndErasedBeforeUseShowsWhatItWouldHaveShown) {
    const Color red{200, 0, 0}, blue{0, 0, 200};
    using Steps = std::function<void(kl::Window&)>;
    const std::pair<const char*, Steps> cases[] = {
        {"untouched", [](kl::Window&) {}},
        {"lower", [](kl::Window& w) { w.setSize(550, 301); }},
        {"erased, then higher", [&](kl::Window& w) {
             w.setBackgroundColor(red);
             w.setSize(560, 400);
         }},
        {"erased, higher, erased again", [&](kl::Window& w) {
             w.setBackgroundColor(red);
             w.setSize(500, 400);
             w.setBackgroundColor(blue);
         }},
    };
    for (const auto& [name, steps] : cases) {
        kl::HeadlessWindow lazy, eager;
        eager.surface();  // made at once
        steps(lazy);
        steps(eager);
        EXPECT_TRUE(lazy.surface() == eager.surface()) << name;
        EXPECT_EQ(lazy.surface().width(), lazy.geometry().width) << name;
        EXPECT_EQ(lazy.surface().height(), lazy.geometry().height) << name;
    }
}

// The field follows its length and insertion point from each change without
// counting the text again where it can: after every change of a table of
// them (several-byte characters, stray and dangling bytes, inserted before,
// after and between them, with and without a selection), both are what
// counting the whole text gives.
TEST(HeadlessField, LengthAndInsertionPointFollowEveryKindOfChange) {
    struct Step {
        int start, length;
        const char* text;
    };
    const Step steps[] = {
        {0, 0, "ab\xC3\xA9"},  // a two-byte character
        {99, 0, "\xE2\x82"},    // a dangling lead at the end
        {99, 0, "\xAC"},         // completes it
        {99, 0, "\xF0"},         // a lead alone
        {99, 0, "x\x80"},        // a stray continuation byte
        {2, 0, "\xA9"},          // before a character: a character of its own
        {1, 0, "\xC3"},          // a lead before a letter
        {1, 1, "\xE2\x82"},     // replacing it by a dangling lead before a letter
        {3, 2, ""},              // a cut that leaves bytes side by side
        {0, 99, "\xC3"},         // all replaced
        {99, 0, "\xA9"},         // joins the lead into a character
        {0, 1, ""},
    };
    HeadlessTextField f;
    for (const Step& s : steps) {
        f.setSelection(s.start, s.length);
        f.insertText(s.text);
        const int counted = int(utf8::Length(f.text()));
        const int at = f.selStart();
        SCOPED_TRACE(testing::PrintToString(f.text()));
        HeadlessTextField fresh;
        fresh.setText(f.text());
        fresh.setSelection(at, 0);
        EXPECT_EQ(fresh.selStart(), at);  // within the text
        f.setSelection(1 << 30, 0);
        EXPECT_EQ(f.selStart(), counted);
        // The insertion point counts the characters before it.
        fresh.setSelection(at, 0);
        f.setSelection(at, 0);
        f.insertText("|");
        fresh.insertText("|");
        EXPECT_EQ(f.text(), fresh.text());
        f.setSelection(at, 1);
        f.insertText("");
    }
}

// Random edits of texts made of leads, continuation bytes and letters: the
// length and insertion point the field follows from the bytes around each
// change are those that counting the whole text gives. (Counting the whole
// text for every typed stray byte made typing quadratic; typing 0x89 bytes
// one by one must count only around each.)
TEST(HeadlessField, CountsAroundEachChangeAsCountingTheWholeTextWould) {
    const char alphabet[] = {'a', '\x80', '\x89', '\xBF', '\xC3', '\xE2', '\xF0', '\xF4', '\xED', '\xC0'};
    uint32_t seed = 12345;
    auto next = [&](uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    HeadlessTextField f;
    for (int step = 0; step < 4000; ++step) {
        if (step % 500 == 0) f.setText("");
        std::string piece;
        for (uint32_t k = next(4); k > 0; --k) piece += alphabet[next(sizeof alphabet)];
        const int n = int(utf8::Length(f.text()));
        f.setSelection(int(next(uint32_t(n) + 2)), int(next(3)));
        const int at = f.selStart();
        const std::string text = f.text();
        const size_t a = utf8::Offset(text, size_t(at)), b = utf8::Offset(text, size_t(at + f.selLength()));
        f.insertText(piece);
        const std::string expected = text.substr(0, a) + piece + text.substr(b);
        ASSERT_EQ(f.text(), expected);
        SCOPED_TRACE(testing::PrintToString(expected));
        ASSERT_EQ(f.selStart(), int(utf8::Length(std::string_view(expected).substr(0, a + piece.size()))));
        // The characters it counts, and the byte offsets it finds from them.
        f.setSelection(1 << 30, 0);
        ASSERT_EQ(f.selStart(), int(utf8::Length(expected)));
        const int probe = int(next(uint32_t(f.selStart()) + 1));
        f.setSelection(probe, 1);
        std::string clip;
        f.copy(clip);
        const size_t from = utf8::Offset(expected, size_t(probe));
        ASSERT_EQ(clip, expected.substr(from, utf8::Offset(expected, size_t(probe) + 1) - from));
    }
    // Typed one by one, stray continuation bytes are characters of their own.
    f.setText("");
    for (int i = 0; i < 5000; ++i) f.typeKey("\x89");
    f.setSelection(1 << 30, 0);
    EXPECT_EQ(f.selStart(), 5000);
}
