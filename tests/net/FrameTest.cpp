/*
 * Checks the frame format from both ends: what BuildFrame writes against frames spelled out by
 * hand, and what FrameReceiver makes of streams that are split, padded with garbage or broken. The
 * Receive helpers feed a stream piece by piece, empty the receiver after each piece and return
 * commands and errors as one list to compare. A receiver carries a partial frame or a failure over
 * to the next piece, so one helper takes an existing receiver to go on with and the other starts a
 * fresh one. The tests of size limits also watch how many bytes the receiver holds.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/Frame.h"
#include "net/Limits.h"

using namespace kl;

namespace {

struct Cmd {
    std::string id, data;
    bool operator==(const Cmd&) const = default;
};

// Lets a failed comparison print the commands as {id|data} instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Cmd& c) { return os << "{" << c.id << "|" << c.data << "}"; }

// Feeds each piece and takes what it gives; an error shows as {"!error", code}.
std::vector<Cmd> Receive(FrameReceiver& rx, const std::vector<std::string>& pieces) {
    std::vector<Cmd> out;
    for (const std::string& p : pieces) {
        rx.feed(p);
        // One piece may complete several frames, so next() is called until it has nothing more.
        // The loop ends after a broken frame because the error is given once.
        while (auto ev = rx.next()) {
            if (ev->isError) out.push_back({"!error", std::to_string(ev->error)});
            else out.push_back({ev->id, ev->data});
        }
    }
    return out;
}

std::vector<Cmd> Receive(const std::vector<std::string>& pieces) {
    FrameReceiver rx;
    return Receive(rx, pieces);
}

// A string rather than a char, so that M + "001" joins text instead of moving a pointer.
const std::string M(1, char(kFrameMarker));

}  // namespace

TEST(BuildFrame, WritesDigitCountsLengthsAndBytes) {
    // Read as 001 and 001, one digit for each length, then the lengths 4 and 5, then the four
    // bytes of MOVE and the five of 12,34.
    EXPECT_EQ(BuildFrame("MOVE", "12,34"), M + "00100145MOVE12,34");
    EXPECT_EQ(BuildFrame("", ""), M + "00100100");
    std::string id(12, 'i'), data(1000, 'd');
    // The length 12 takes two digits and 1000 takes four, hence 002 and 004.
    EXPECT_EQ(BuildFrame(id, data), M + "002004" + "12" + "1000" + id + data);
    // Lengths count bytes, not characters.
    EXPECT_EQ(BuildFrame("\xC3\xA9", ""), M + "001001" + "20" + "\xC3\xA9");
}

TEST(FrameReceiver, DeliversAStreamSplitAtEveryBytePosition) {
    std::string stream = "noise" + BuildFrame("MOVE", "12,34") + BuildFrame("", "") +
                         BuildFrame(std::string(12, 'i'), std::string(1000, 'd'));
    const std::vector<Cmd> expected{{"MOVE", "12,34"}, {"", ""}, {std::string(12, 'i'), std::string(1000, 'd')}};
    EXPECT_EQ(Receive({stream}), expected);
    // The first and last cuts leave one piece empty, so feeding nothing is covered too.
    for (size_t cut = 0; cut <= stream.size(); ++cut)
        ASSERT_EQ(Receive({stream.substr(0, cut), stream.substr(cut)}), expected) << "cut at " << cut;
    std::vector<std::string> bytes;
    for (char c : stream) bytes.emplace_back(1, c);
    EXPECT_EQ(Receive(bytes), expected);
}

TEST(FrameReceiver, ReadsWhatThePeerMaySend) {
    struct Case {
        const char* what;
        std::vector<std::string> pieces;
        std::vector<Cmd> expected;
    };
    // Some frames are written by hand because BuildFrame would not produce them. In 002001 05 0
    // the identifier's length has two digits and reads as 5; in 000001 2 it has none and counts as
    // 0, so the 2 is the data's length.
    const std::vector<Case> cases{
        {"two frames in one arrival, in order", {BuildFrame("A", "1") + BuildFrame("B", "2")}, {{"A", "1"}, {"B", "2"}}},
        {"garbage before the marker", {"xyz\x01\xFF" + BuildFrame("A", "1")}, {{"A", "1"}}},
        {"garbage between frames", {BuildFrame("A", "1") + "junk" + BuildFrame("B", "2")}, {{"A", "1"}, {"B", "2"}}},
        {"a buffer without a marker is dropped", {"just words", BuildFrame("A", "1")}, {{"A", "1"}}},
        {"the header arrives after the marker", {M, "00", "1001", "45MOVE", "12,34"}, {{"MOVE", "12,34"}}},
        {"a marker byte inside the data is data", {BuildFrame("A", M + M)}, {{"A", M + M}}},
        {"leading zeros read as Val reads them", {M + "002001" + "05" + "0" + "HELLO"}, {{"HELLO", ""}}},
        {"a digit count of 000 is a length of 0", {M + "000001" + "2" + "hi"}, {{"", "hi"}}},
        {"empty identifier and data", {M + "001001" + "00"}, {{"", ""}}},
    };
    for (const Case& c : cases) EXPECT_EQ(Receive(c.pieces), c.expected) << c.what;
}

TEST(FrameReceiver, RefusesABrokenOrOversizedFrameAndDeliversNothingOfIt) {
    const std::string err = std::to_string(102);
    struct Case {
        const char* what;
        std::string frameStart;
    };
    // The digit counts 005 and 008 are fixed, so they fit only while the caps plus one have five
    // and eight digits; a changed cap may need a new count here. The 999 nines would overflow an
    // integer type, so such a length has to be refused without being computed blindly.
    const std::vector<Case> cases{
        {"non-digit in a digit count", M + "0a1001" + "45MOVE12,34"},
        {"non-digit in a length", M + "001001" + "4x" + "MOVE12,34"},
        {"a sign in a length", M + "002001" + "-4" + "5MOVE12,34"},
        {"identifier above its cap", M + "005001" + std::to_string(kMaxCommandIdBytes + 1) + "0"},
        {"data above its cap", M + "001008" + "0" + std::to_string(kMaxCommandDataBytes + 1)},
        {"a length of 999 digits", M + "999001" + std::string(999, '9') + "0"},
    };
    for (const Case& c : cases) {
        FrameReceiver rx;
        // A good frame before the bad one is delivered; nothing after it is.
        auto got = Receive(rx, {BuildFrame("ok", "1") + c.frameStart, std::string(5000, 'x'), BuildFrame("late", "")});
        // The last piece is a complete good frame, yet the list ends with a single error: a failed
        // receiver ignores what it is fed until reset() is called.
        EXPECT_EQ(got, (std::vector<Cmd>{{"ok", "1"}, {"!error", err}})) << c.what;
        EXPECT_TRUE(rx.failed()) << c.what;
        EXPECT_EQ(rx.heldBytes(), 0u) << c.what;
        rx.reset();
        EXPECT_EQ(Receive(rx, {BuildFrame("again", "")}), (std::vector<Cmd>{{"again", ""}})) << c.what;
    }
}

// The exact caps must pass; one byte more is refused in the test above.
TEST(FrameReceiver, TakesFramesUpToTheCaps) {
    std::string id(kMaxCommandIdBytes, 'i');
    std::string data(kMaxCommandDataBytes, 'd');
    FrameReceiver rx;
    rx.feed(BuildFrame(id, data));
    auto ev = rx.next();
    ASSERT_TRUE(ev && !ev->isError);
    EXPECT_EQ(ev->id.size(), kMaxCommandIdBytes);
    EXPECT_EQ(ev->data.size(), kMaxCommandDataBytes);
}

TEST(FrameReceiver, HoldsNoMoreThanTheFrameBeingReceived) {
    FrameReceiver rx;
    const std::string garbage(64 << 10, 'g');
    for (int i = 0; i < 1000; ++i) {  // 64 MB without a marker
        rx.feed(garbage);
        ASSERT_FALSE(rx.next());
        ASSERT_EQ(rx.heldBytes(), 0u);
    }
    // A peer that announces the largest frame and trickles it in.
    std::string header = M + "001008" + "0" + std::to_string(kMaxCommandDataBytes);
    rx.feed(header);
    ASSERT_FALSE(rx.next());
    const std::string piece(1 << 20, 'd');
    // Stops while the total is still below the announced length, so the frame is never complete
    // and next() must stay empty.
    for (size_t sent = 0; sent + piece.size() < kMaxCommandDataBytes; sent += piece.size()) {
        rx.feed(piece);
        ASSERT_FALSE(rx.next());
        ASSERT_LE(rx.heldBytes(), kMaxCommandDataBytes);
    }
}
