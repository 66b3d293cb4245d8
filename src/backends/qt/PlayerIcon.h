// The player's icon (share/icons/kestrelite.svg, built in) as every window's icon.
#pragma once

namespace kl {

// Sets the application's window icon and its desktop file name, so that the
// window manager shows the player's own icon and matches its desktop entry.
void UsePlayerIcon();

}  // namespace kl
