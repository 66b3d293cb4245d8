// Damaged data files never crash the loader, never make it read past the end
// or allocate more than the file holds, and always end in the fatal alert.
#include <gtest/gtest.h>

#include "support/GameFiles.h"
#include "formats/datafile/DataFileWriter.h"

using namespace kl;
using namespace std::string_literals;

namespace {
const std::string kDetail = "Data may be missing or corrupted. This program must now quit.";

// The message of the one alert of a damaged file, or "" when the load went otherwise.
std::string DamageAlert(const test::Loaded& l) {
    auto messages = l.alertMessages();
    if (messages.size() != 1 || l.game->exitStatus != 1 || !l.platform.quitRequested()) return "";
    const std::string& m = messages[0];
    const std::string prefix = "kestrelite.dat is damaged: ", suffix = ".\n\n" + kDetail;
    // A file without a whole settings record is called no game, as on standard error.
    const bool noGame = m.find(" is not a Kestrelite game (it has no settings record).") != std::string::npos;
    if ((!m.starts_with(prefix) && !noGame) || !m.ends_with(suffix)) return "";
    return m;
}
}  // namespace

TEST(DamagedFile, TruncatedAtEveryPosition) {
    const std::string full = EncodeDataFile(test::SampleGame());
    for (size_t n = 0; n < full.size(); ++n) {
        test::Loaded l(full.substr(0, n));
        ASSERT_NE(DamageAlert(l), "") << "cut at " << n << " of " << full.size() << ": "
                                      << testing::PrintToString(l.alertMessages());
        EXPECT_FALSE(l.game->Running);
    }
}

TEST(DamagedFile, AlertNamesTheRecordAndTheItem) {
    DataFile f = test::SampleGame();
    const std::string full = EncodeDataFile(f);
    struct Case {
        size_t cut;
        std::string message;
    } cases[] = {
        {1, "kestrelite.dat is not a Kestrelite game (it has no settings record)"},
        {full.size() - 1, "game menu item 1: the script runs past the end of the file"},
    };
    for (const Case& c : cases) {
        test::Loaded l(full.substr(0, c.cut));
        EXPECT_NE(DamageAlert(l).find(c.message), std::string::npos) << testing::PrintToString(l.alertMessages());
    }
    // A length pointing far past the end: nothing of that size is allocated.
    DataFile big = f;
    big.sounds[0].data = "x";
    std::string bytes = EncodeDataFile(big);
    const size_t at = bytes.find("\x04" "Bell\x00\x00\x00\x01x"s);
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at + 5, 4, "\xFF\xFF\xFF\xF0"s);
    test::Loaded l(bytes);
    EXPECT_NE(DamageAlert(l).find("sound 1: the data runs past the end of the file"), std::string::npos)
        << testing::PrintToString(l.alertMessages());

    // Damage inside a card record names the card and the item.
    DataFile inner = f;
    inner.cards[1] = "\x00\x00\x10"s + "short";
    test::Loaded l2(EncodeDataFile(inner));
    EXPECT_NE(DamageAlert(l2).find("card 2: the text runs past the end of the record"), std::string::npos)
        << testing::PrintToString(l2.alertMessages());
}

TEST(DamagedFile, EveryByteChangedNeverCrashes) {
    const std::string full = EncodeDataFile(test::SampleGame());
    for (size_t i = 0; i < full.size(); ++i) {
        for (char b : {'\xFF', '\x80', '\x00'}) {
            std::string bytes = full;
            if (bytes[i] == b) continue;
            bytes[i] = b;
            test::Loaded l(bytes);
            // Either the game loads (the change was harmless) or it ends with an alert.
            if (!l.alerts().empty()) {
                EXPECT_EQ(l.game->exitStatus, 1) << i;
            }
        }
    }
}
