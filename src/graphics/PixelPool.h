// Pixel stores of pictures gone, kept for the pictures made next. A card
// change decodes a picture of half a megabyte while the cache of decoded
// pictures drops one of about the same size; handing the allocator's memory
// back and forth costs the kernel fresh zeroed pages each time, and the
// pool makes the dropped store the new one instead.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kl::PixelPool {

// Only stores of this many pixels or more are kept (smaller ones are cheap
// to allocate), at most kStores of them and kMaxPixels pixels in all.
constexpr size_t kMinPixels = size_t(1) << 15;
constexpr size_t kStores = 2;
constexpr size_t kMaxPixels = size_t(2) << 20;

// A store with room for n pixels if one is kept whose room is at least n
// and at most twice n; otherwise an empty vector. The store keeps the size
// and pixels of the picture it came from: the taker sets both.
std::vector<uint32_t> take(size_t n);
// Keeps the store for later when it is large enough and there is room in
// the pool; frees it otherwise.
void give(std::vector<uint32_t>&& store) noexcept;
// Frees every store kept (a movie's frames are gone, and with them the
// reason to keep stores of their size).
void clear() noexcept;
// The number of stores kept now.
size_t kept();

}  // namespace kl::PixelPool
