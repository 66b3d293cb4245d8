#include "presentation/PictureCache.h"

#include "formats/datafile/Records.h"

namespace kl {

namespace {
size_t PixelBytes(const KLCard& c) {
    // Read through a const picture: a writable access would renew its stamp.
    const kl::Picture* p = c.Picture.get();
    if (!p) return 0;
    return p->pixels().size() * sizeof(uint32_t) + p->maskData().size();
}
}  // namespace

void PictureCache::shown(const std::shared_ptr<KLCard>& card) {
    if (!card) return;
    auto at = where_.find(card.get());
    if (at != where_.end()) {
        if (at->second->card.lock() == card) {
            if (at->second != order_.begin()) order_.splice(order_.begin(), order_, at->second);
            // The picture may have been replaced since: count it anew.
            const size_t now = PixelBytes(*card);
            bytes_ = bytes_ - order_.front().bytes + now;
            order_.front().bytes = now;
            if (bytes_ > bound_) trim(card.get());
            return;
        }
        // A card gone, whose address a new one took.
        bytes_ -= at->second->bytes;
        order_.erase(at->second);
        where_.erase(at);
    }
    if (!card->Picture) return;
    order_.push_front({card.get(), card, PixelBytes(*card)});
    where_[card.get()] = order_.begin();
    bytes_ += order_.front().bytes;
    if (bytes_ > bound_) trim(card.get());
}

void PictureCache::trim(const KLCard* keep) {
    // From the least recent on; what cannot be dropped stays where it is.
    for (auto it = order_.end(); it != order_.begin() && bytes_ > bound_;) {
        --it;
        auto c = it->card.lock();
        if (it->key == keep || (c && !c->ForgetPicture())) continue;
        bytes_ -= it->bytes;
        where_.erase(it->key);
        it = order_.erase(it);
    }
}

}  // namespace kl
