// The statements of the language that the engine runs itself: variables and
// arrays, RETURN, the blocks (FOR, SELECT CASE, IF, ON TIMER).
#include "script/EngineInternal.h"

namespace kl {

namespace {
const KeywordRow kStatements[] = {
    {"LETS", Match::Whole, Cmd_LETS},
    {"LETN", Match::Whole, Cmd_LETN},
    {"DIM", Match::Whole, Cmd_DIM},
    {"APPENDARRAY", Match::Whole, Cmd_APPENDARRAY, {}, 2, 2},
    {"RESET", Match::Whole, Cmd_RESET},
    {"RETURN", Match::Whole, Cmd_RETURN},
    {"ON", Match::Whole, Cmd_ON},
    {"EXIT", Match::Whole, Cmd_EXIT},
    {"FOR", Match::Whole, Cmd_FOR},
    {"SELECT", Match::Whole, Cmd_SELECT},
    {"IFL", Match::Whole, Cmd_IFL},
    {"IF", Match::Whole, Cmd_IF},
};
}  // namespace

std::span<const KeywordRow> EngineKeywords() { return kStatements; }

}  // namespace kl
