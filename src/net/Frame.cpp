/*
 * Turns a command into one string of bytes for the wire, and turns arriving bytes back into
 * commands. The receiver is a state machine: feed() puts an arrival into input_, and next() moves
 * pos_ through it, going round its loop once per step until an event is ready or the bytes run
 * out. Partial counts, lengths and text stay in members, so a frame may be split at any byte.
 * Malformed or oversized input goes through fail(), after which only reset() makes the receiver
 * usable again.
 */
#include "net/Frame.h"

#include <algorithm>
#include <cstdio>

#include "net/Limits.h"
#include "platform/Socket.h"

namespace kl {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Adds one digit to a length, holding it just above cap so that a length of
// hundreds of digits cannot overflow.
size_t AddDigit(size_t value, char digit, size_t cap) {
    if (value > cap) return value;
    value = value * 10 + size_t(digit - '0');
    // With a cap of 65536, 6553 followed by '7' gives 65537, and 9999 followed by '9' is held at
    // 65537 too. Either way the result stays above the cap, so the caller can still see the excess
    // after the last digit.
    return std::min(value, cap + 1);
}

}  // namespace

std::string BuildFrame(std::string_view id, std::string_view data) {
    std::string idLength = std::to_string(id.size());
    std::string dataLength = std::to_string(data.size());
    // Six digits and the terminating NUL need seven bytes. A size_t has at most 20 decimal digits,
    // so each %03d writes exactly three characters: 12 and 300 bytes give "002003".
    char counts[8];
    std::snprintf(counts, sizeof counts, "%03d%03d", int(idLength.size()), int(dataLength.size()));
    std::string frame;
    frame.reserve(1 + 6 + idLength.size() + dataLength.size() + id.size() + data.size());
    frame += char(kFrameMarker);
    frame += counts;
    frame += idLength;
    frame += dataLength;
    frame += id;
    frame += data;
    return frame;
}

void FrameReceiver::feed(std::string_view bytes) {
    if (step_ == Step::Failed) return;
    if (pos_ >= input_.size()) {
        input_.assign(bytes);
    } else {
        // Events may be left untaken, so the unread tail is kept in front of the new bytes.
        input_.erase(0, pos_);
        input_.append(bytes);
    }
    pos_ = 0;
}

void FrameReceiver::reset() {
    step_ = Step::Marker;
    input_.clear();
    pos_ = 0;
    headerRead_ = 0;
    idDigits_ = dataDigits_ = 0;
    idLength_ = dataLength_ = 0;
    id_.clear();
    data_.clear();
}

std::optional<FrameEvent> FrameReceiver::fail() {
    reset();
    // Must follow reset(), which sets the step back to Marker.
    step_ = Step::Failed;
    return FrameEvent{true, SocketError::ConnectionLost, {}, {}};
}

std::optional<FrameEvent> FrameReceiver::next() {
    while (true) {
        size_t left = input_.size() - pos_;
        switch (step_) {
        case Step::Failed:
            input_.clear();
            pos_ = 0;
            return std::nullopt;
        case Step::Marker: {
            size_t at = input_.find(char(kFrameMarker), pos_);
            if (at == std::string::npos) {  // no marker: all of it is dropped
                input_.clear();
                pos_ = 0;
                return std::nullopt;
            }
            // Only this step searches for the marker. Identifier and data bytes are taken by
            // count, so a byte 252 inside them starts no new frame.
            pos_ = at + 1;
            step_ = Step::Header;
            headerRead_ = 0;
            idDigits_ = dataDigits_ = 0;
            break;
        }
        case Step::Header:
            if (left == 0) return std::nullopt;
            while (headerRead_ < 6 && pos_ < input_.size()) {
                char c = input_[pos_++];
                if (!IsDigit(c)) return fail();
                int& count = headerRead_ < 3 ? idDigits_ : dataDigits_;
                count = count * 10 + (c - '0');
                ++headerRead_;
            }
            if (headerRead_ < 6) return std::nullopt;
            idLength_ = dataLength_ = 0;
            step_ = Step::Lengths;
            break;
        case Step::Lengths:
            // idDigits_ and dataDigits_ count down the digits still to come.
            while ((idDigits_ > 0 || dataDigits_ > 0) && pos_ < input_.size()) {
                char c = input_[pos_++];
                if (!IsDigit(c)) return fail();
                if (idDigits_ > 0) {
                    idLength_ = AddDigit(idLength_, c, kMaxCommandIdBytes);
                    // An oversized identifier is refused at its last length digit, without waiting
                    // for the data length.
                    if (--idDigits_ == 0 && idLength_ > kMaxCommandIdBytes) return fail();
                } else {
                    dataLength_ = AddDigit(dataLength_, c, kMaxCommandDataBytes);
                    --dataDigits_;
                }
            }
            if (idDigits_ > 0 || dataDigits_ > 0) return std::nullopt;
            if (idLength_ > kMaxCommandIdBytes || dataLength_ > kMaxCommandDataBytes) return fail();
            id_.clear();
            data_.clear();
            step_ = Step::Id;
            break;
        case Step::Id: {
            size_t take = std::min(left, idLength_ - id_.size());
            id_.append(input_, pos_, take);
            pos_ += take;
            // A length of 0 passes at once, even with no input left; the same holds for the data
            // part, so an empty command completes without further bytes.
            if (id_.size() < idLength_) return std::nullopt;
            step_ = Step::Data;
            break;
        }
        case Step::Data: {
            size_t take = std::min(left, dataLength_ - data_.size());
            data_.append(input_, pos_, take);
            pos_ += take;
            if (data_.size() < dataLength_) return std::nullopt;
            FrameEvent ev{false, 0, std::move(id_), std::move(data_)};
            // A moved-from string has unspecified content, and heldBytes() counts both strings, so
            // they are emptied explicitly.
            id_.clear();
            data_.clear();
            idLength_ = dataLength_ = 0;
            step_ = Step::Marker;
            if (pos_ >= input_.size()) {
                input_.clear();
                pos_ = 0;
            }
            return ev;
        }
        }
    }
}

}  // namespace kl
