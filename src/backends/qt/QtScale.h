// Whole-number scaling of the player's windows. Qt draws everything at the
// factor (QT_SCALE_FACTOR): text, buttons and the field at the larger size,
// the game's picture by whole pixels; the game and the automation keep
// seeing unscaled coordinates.
#pragma once

namespace kl {

// The factor at which a window of width x height takes at most about half of
// a screen of screenWidth x screenHeight (at least 1).
int AutoScale(int screenWidth, int screenHeight, int width = 550, int height = 385);

// Sets the factor before the application is made: factor 1 to 8, or 0 for
// AutoScale of the primary screen. Leaves a QT_SCALE_FACTOR the user set
// alone. Returns the factor in force.
int ApplyWindowScale(int& argc, char** argv, int factor);

}  // namespace kl
