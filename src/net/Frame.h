// The frame of one command on the wire, and the receiver that finds frames
// in whatever pieces the network delivers. Plain code fed with bytes.
//
// A frame is the marker byte 252, three digits giving how many digits the
// identifier's length has, three digits giving the same for the data part,
// the identifier's length, the data part's length (decimal byte counts),
// then the identifier's and the data part's bytes. "MOVE" with "12,34" is
// "\xFC" "001001" "45" "MOVE12,34".
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kl {

inline constexpr unsigned char kFrameMarker = 252;

// The whole frame for one command, to be written with a single write.
std::string BuildFrame(std::string_view id, std::string_view data);

// What the receiver found: a command, or the error that ends the connection.
struct FrameEvent {
    bool isError = false;
    int error = 0;  // a SocketError code when isError
    std::string id, data;
};

// Reassembles frames. feed() hands over what arrived; next() then gives the
// complete commands one by one, in order, and nullopt once it needs more
// bytes. Callers feed one arrival and take events until nullopt before they
// feed again, so at most one arrival is held unparsed.
//
// Bytes before a marker are dropped. A marker followed by fewer than six
// header bytes waits for the rest. A length field (or a digit count) that
// is not all digits, or an identifier above kMaxCommandIdBytes or a data
// part above kMaxCommandDataBytes, gives one error event (ConnectionLost):
// nothing of that frame is delivered and everything after it is ignored
// until reset(). Leading zeros in a length are read as Val reads them; a
// digit count of 000 is a length of 0.
class FrameReceiver {
public:
    void feed(std::string_view bytes);
    std::optional<FrameEvent> next();
    // Back to looking for a marker with nothing held (a new connection).
    void reset();
    bool failed() const { return step_ == Step::Failed; }
    // Bytes held for the frame being received, plus any unparsed arrival.
    size_t heldBytes() const { return id_.size() + data_.size() + (input_.size() - pos_); }

private:
    enum class Step { Marker, Header, Lengths, Id, Data, Failed };
    std::optional<FrameEvent> fail();

    Step step_ = Step::Marker;
    std::string input_;  // the arrival being parsed, from pos_
    size_t pos_ = 0;
    int headerRead_ = 0;  // of the six digit-count bytes
    int idDigits_ = 0, dataDigits_ = 0;
    size_t idLength_ = 0, dataLength_ = 0;
    std::string id_, data_;
};

}  // namespace kl
