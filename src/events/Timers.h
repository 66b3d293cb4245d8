// The master timer's period arithmetic.
#pragma once

namespace kl {

// Milliseconds for a number of ticks: ticks times 16.66666666676717 (just
// above 1000/60), truncated toward zero: 1 -> 16, 2 -> 33, 3 -> 50, 60 -> 1000.
int TicksToTimerPeriod(double ticks);

}  // namespace kl
