// The application's style: the platform's own, except that the icons it
// would read from Qt's pictures by guessing their format (which loads every
// image format plugin Qt has, some twenty libraries, for the menu bar's
// overflow button) are read as the PNG files they are.
#pragma once

namespace kl {

// Puts the style in place over the one the application chose (its -style
// argument and QT_STYLE_OVERRIDE included).
void UsePlayerStyle();

}  // namespace kl
