// What a decoder gives: the decoded value, or a short human text of what was
// wrong with the bytes ("the picture frame is empty"), for alerts,
// kestrelite-tool info and the fuzz tests.
#pragma once

#include <expected>
#include <string>

namespace kl {

struct DecodeError {
    std::string text;
};

template <class T>
using Decoded = std::expected<T, DecodeError>;

// A refusal: return Refuse("the picture frame is empty");
inline std::unexpected<DecodeError> Refuse(std::string text) { return std::unexpected(DecodeError{std::move(text)}); }

}  // namespace kl
