// The final "state" record of --dump-state: what the game looks like now.
#pragma once

#include "automation/Transcript.h"

namespace kl {

struct Game;

// One JSON object (without "t" and "type").
Json DumpState(const Game& game);

// The "state" record in transcript. When the transcript only writes its
// records (the players), the record is written as a stream: the variables'
// texts and arrays, which may hold up to the memory budget, are never copied
// into one JSON value and one line.
void RecordState(Transcript& transcript, int64_t ticks, const Game& game);

struct VariableStores;

// The variables and arrays as the state record lists them: "numvars",
// "strvars" and "numarrays", each by name.
Json VariablesJson(const VariableStores& vars);

// A script number as JSON: a whole number as an integer, a fraction as a
// double, and what JSON cannot hold (infinities, NaN) as its Str text.
Json NumberJson(double v);

}  // namespace kl
