// The movie player control of the game window: one movie file shown at a
// place of the window, above the card picture and below the push buttons.
// The core keeps the rules of the script commands (media/Movie.h), decodes
// the movie and draws it into the window's surface (media/DecodedMovie.h).
#pragma once

#include <optional>
#include <string>

#include "graphics/Picture.h"
#include "base/Types.h"

namespace kl {

class MoviePlayer {
public:
    virtual ~MoviePlayer() = default;

    // Opens the movie file at path, replacing any movie, stopped at its
    // beginning. False (with a reason in error) when the file cannot be
    // opened as a movie; the player is then empty.
    virtual bool load(const std::string& path, std::string& error) = 0;
    // Stops and removes the movie.
    virtual void unload() = 0;
    virtual bool hasMovie() const = 0;
    // The size of the movie's picture (0 x 0 for a movie without one).
    virtual int naturalWidth() const = 0;
    virtual int naturalHeight() const = 0;

    // Window coordinates of the control (the movie, and its controller bar
    // below it when it has one).
    virtual Rect geometry() const = 0;
    virtual void setGeometry(const Rect& r) = 0;
    virtual bool visible() const = 0;
    virtual void setVisible(bool v) = 0;
    // 0: no controller; any other value: a bar of ControllerBarHeight pixels
    // below the movie, with a play/pause button and a position slider.
    virtual int controllerStyle() const = 0;
    virtual void setControllerStyle(int style) = 0;

    // Plays on from the current position; at the end a looping movie starts
    // again, any other stops there. stop() pauses where it is.
    virtual void play() = 0;
    virtual void stop() = 0;
    virtual bool isPlaying() const = 0;
    virtual bool looping() const = 0;
    virtual void setLooping(bool on) = 0;
    // Seconds.
    virtual double position() const = 0;
    // Goes to that moment (the controller's slider), playing on if it played.
    virtual void setPosition(double seconds) = 0;
    virtual double duration() const = 0;
    // The picture shown now, at its natural size; null when the movie has
    // none (or none could be decoded). Valid until the next call.
    virtual const Picture* currentFrame() = 0;
    // Whether currentFrame() is the frame of this moment; false while the
    // frame is still being decoded elsewhere (ask again soon).
    virtual bool frameSettled() { return true; }
    // Waits a little, at most, until it is (before a screenshot).
    virtual void settleFrame() {}
    // The memory of decoded frames held (counted in the game's budget).
    virtual size_t heldBytes() const { return 0; }
    // The file's path (empty without a movie).
    virtual std::string path() const = 0;
};

// The height of the controller bar of a control whose style is not 0.
inline constexpr int ControllerBarHeight = 16;

}  // namespace kl
