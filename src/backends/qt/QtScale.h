// Whole-number scaling of the player's windows. Qt draws everything at the
// factor: text, buttons and the field at the larger size, the game's picture
// by whole pixels; the game and the automation keep seeing unscaled
// coordinates.
#pragma once

namespace kl {

// The share of the screen's available width and height a window may take.
inline constexpr double kScreenShare = 0.8;

// The largest whole factor (1 to 8) at which a window of width x height fits
// in kScreenShare of an available area of screenWidth x screenHeight.
int AutoScale(int screenWidth, int screenHeight, int width = 550, int height = 385);

// True when the factor can change while windows are shown (Qt's screen
// scale factors, looked up in the running Qt; absent, the factor is fixed at
// start through QT_SCALE_FACTOR).
bool LiveScaling();

// Sets the scale factor of every screen (live). False when it cannot be.
bool SetScreensFactor(double factor);

// Before the application is made: with live scaling nothing is done (the
// factor is set once the application exists); without it the factor 1 to
// 8, or 0 for AutoScale of the primary screen, is put in QT_SCALE_FACTOR. A
// QT_SCALE_FACTOR the user set is left alone (and then the factor is theirs:
// returns -1). Returns the factor in force, 0 for one still to be chosen.
int ApplyWindowScale(int& argc, char** argv, int factor);

}  // namespace kl
