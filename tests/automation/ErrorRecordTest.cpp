// The transcript's error record: the alert's texts, and where the faulty
// statement truly is (the alert names the run begun last, which a method
// call does not give back).
#include <gtest/gtest.h>

#include "script/Method.h"
#include "support/TestGame.h"

namespace kl::test {
namespace {

TEST(ErrorRecord, NamesTheTrueScriptAndLineBesideTheAlertsLocation) {
    struct Case {
        const char* script;   // of Card 1, Button 1; ADD's body is "LETN total = total + n" or the fault
        const char* body;
        const char* location;  // what the alert says
        const char* where;     // the script the fault is in
        size_t line;
    };
    const Case cases[] = {
        {"ADD 1\nPLAYSOUND \"Gong\"", "LETN total = total + n", "ADD Method", "Card 1, Button 1", 2},
        {"BEEP\nIF 1 = 1 THEN\nADD 1\nEND IF", "LETN total = 1\nPLAYSOUND \"Gong\"", "ADD Method", "ADD Method", 2},
        {"IF 1 = 1 THEN\nBEEP\nPLAYSOUND \"Gong\"\nEND IF", "", "Card 1, Button 1", "Card 1, Button 1", 3},
    };
    for (const Case& c : cases) {
        TestGame g;
        auto m = std::make_shared<KLMethod>();
        m->Name = "ADD";
        m->Parameters = "n";
        m->Script = Script(c.body);
        g.game.Methods.push_back(m);
        g.run(c.script, "Card 1, Button 1");
        auto errors = g.platform.transcript().ofType("error");
        ASSERT_EQ(errors.size(), 1u) << c.script;
        EXPECT_EQ(errors[0]["location"], c.location) << c.script;
        EXPECT_EQ(errors[0]["statement"], "PLAYSOUND \"Gong\"") << c.script;
        EXPECT_EQ(errors[0]["message"], "Sound \"Gong\" can't be found.") << c.script;
        EXPECT_EQ(errors[0]["script"], c.where) << c.script;
        EXPECT_EQ(errors[0]["line"], c.line) << c.script;
    }
}

}  // namespace
}  // namespace kl::test
