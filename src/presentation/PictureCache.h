// The decoded card pictures, least recently shown last. Beyond a bound on
// their pixel bytes the oldest are dropped again (they decode anew from their
// stored bytes when next shown); a picture that was drawn on since it was
// decoded, and the one just shown, are kept.
#pragma once

#include <cstddef>
#include <list>
#include <memory>
#include <unordered_map>

namespace kl {

struct KLCard;

class PictureCache {
public:
    static constexpr size_t kDefaultBound = size_t(24) << 20;

    explicit PictureCache(size_t byteBound = kDefaultBound) : bound_(byteBound) {}

    // card's picture is shown now: it becomes the most recent, and older
    // ones are dropped while the bytes kept exceed the bound.
    void shown(const std::shared_ptr<KLCard>& card);
    size_t bytes() const { return bytes_; }
    size_t bound() const { return bound_; }
    void setBound(size_t b) { bound_ = b; }

private:
    struct Entry {
        const KLCard* key;
        std::weak_ptr<KLCard> card;
        size_t bytes = 0;
    };
    void trim(const KLCard* keep);

    size_t bound_;
    size_t bytes_ = 0;
    std::list<Entry> order_;  // most recent first
    std::unordered_map<const KLCard*, std::list<Entry>::iterator> where_;
};

}  // namespace kl
