// docs/language.md is the authors' reference: it names every builtin in the
// order the engine tries them, and every example on the page runs and prints
// what the page says it prints.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "commands/FileGame.h"
#include "events/Support.h"
#include "presentation/Sprite.h"
#include "script/Builtin.h"

using namespace kl;

namespace {

std::vector<std::string> PageLines() {
    std::ifstream in(std::string(KL_SOURCE_DIR) + "/docs/language.md");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The "#### NAME" entries under the "### TITLE" heading, in page order.
std::vector<std::string> Entries(const std::vector<std::string>& page, const std::string& title) {
    std::vector<std::string> names;
    bool inside = false;
    for (const auto& line : page) {
        if (line.rfind("### ", 0) == 0) inside = line == "### " + title;
        else if (line.rfind("## ", 0) == 0) inside = false;
        else if (inside && line.rfind("#### ", 0) == 0) names.push_back(line.substr(5));
    }
    return names;
}

std::vector<std::string> Names(const std::vector<std::string_view>& order) {
    return {order.begin(), order.end()};
}

struct Example {
    int line = 0;            // where the script block starts on the page
    std::string script;      // lines joined with "\n"
    std::string kind;        // "output", "error" or "" (runs without an error)
    std::string expected;    // the output's lines, each ending with Chr(13); or the error message
};

std::vector<Example> Examples(const std::vector<std::string>& page) {
    std::vector<Example> out;
    for (size_t i = 0; i < page.size(); ++i) {
        if (page[i] != "```script") continue;
        Example e;
        e.line = int(i + 1);
        std::vector<std::string> body;
        for (++i; i < page.size() && page[i] != "```"; ++i) body.push_back(page[i]);
        for (size_t k = 0; k < body.size(); ++k) e.script += (k ? "\n" : "") + body[k];
        if (i + 1 < page.size() && (page[i + 1] == "```output" || page[i + 1] == "```error")) {
            e.kind = page[i + 1].substr(3);
            for (i += 2; i < page.size() && page[i] != "```"; ++i)
                e.expected += e.kind == "output" ? page[i] + "\r" : page[i];
        }
        out.push_back(std::move(e));
    }
    return out;
}

// A game to run the examples in: three cards, a 10 x 10 sprite "Ball" in the
// library, its own preferences folder.
struct ExampleGame : test::FileFixtureFolders, test::EventGame {
    ExampleGame()
        : FileFixtureFolders(std::string(KL_BINARY_DIR) + "/file_fixtures/language-examples"), EventGame(3) {
        auto ball = std::make_shared<KLSprite>();
        ball->Name = "Ball";
        ball->MyPicture = std::make_shared<Picture>(10, 10);
        ball->MyPicture->fill({0, 0, 10, 10}, Color::black());
        ball->TimeToDraw = true;
        w().sprites.Sprites.push_back(ball);
        w().ChangeCard(1);
    }
};

}  // namespace

TEST(LanguageReference, NamesEveryBuiltinInTheOrderTheyAreTried) {
    const auto page = PageLines();
    ASSERT_FALSE(page.empty()) << "docs/language.md is missing";
    EXPECT_EQ(Entries(page, "Commands"), Names(KeywordOrder()));
    EXPECT_EQ(Entries(page, "Numeric functions"), Names(NumberFunctionOrder()));
    EXPECT_EQ(Entries(page, "String functions"), Names(TextFunctionOrder()));
}

// The checker counts a command's units from its row; the entry's syntax line
// (`NAME a | b [| c]`) shows the same count, and a command of several units
// has its count in the row.
TEST(LanguageReference, EachCommandTakesTheUnitsItsEntryShows) {
    const auto page = PageLines();
    ExampleGame g;
    for (const KeywordRow* row : g.w().engine.Keywords()) {
        const std::string heading = "#### " + std::string(row->name);
        size_t at = 0;
        while (at < page.size() && page[at] != heading) ++at;
        ASSERT_LT(at + 1, page.size()) << row->name;
        const std::string& entry = page[at + 1];
        const std::string open = "`" + std::string(row->name);
        if (entry.rfind(open, 0) != 0) continue;  // a block such as ON TIMER, shown in its own words
        const std::string syntax = entry.substr(open.size(), entry.find('`', 1) - open.size());
        int required = syntax.find_first_not_of(' ') == std::string::npos ? 0 : 1, optional = 0, depth = 0;
        for (char c : syntax) {
            depth += c == '[' ? 1 : c == ']' ? -1 : 0;
            if (c == '|') ++(depth ? optional : required);
        }
        if (required + optional < 2) {
            EXPECT_EQ(row->maxUnits, 0) << row->name << ": " << entry;
            continue;
        }
        EXPECT_EQ(row->minUnits, required) << row->name << ": " << entry;
        EXPECT_EQ(row->maxUnits, required + optional) << row->name << ": " << entry;
    }
}

TEST(LanguageReference, EveryExampleRunsAsThePageSays) {
    const auto examples = Examples(PageLines());
    ASSERT_GT(examples.size(), 10u);
    for (const auto& e : examples) {
        SCOPED_TRACE("docs/language.md:" + std::to_string(e.line) + "\n" + e.script);
        ExampleGame g;
        g.field().setText("");
        g.run(e.script, "Card 1, Button 1");
        if (e.kind == "error") {
            EXPECT_EQ(g.lastError(), e.expected);
            continue;
        }
        EXPECT_EQ(g.lastError(), "");
        if (e.kind == "output") {
            EXPECT_EQ(g.field().text(), e.expected);
        }
    }
}
