/*
 * Keeps a few large pixel buffers in one process-wide list, so that a buffer handed in by give can
 * come back out of take without a new allocation. Both work on the list under one mutex, which
 * lets pictures on different threads share it. The running pixel total counts capacities, not
 * sizes, and has to change with the list.
 */
#include "graphics/PixelPool.h"

#include <mutex>
#include <utility>

namespace kl::PixelPool {

namespace {
struct Pool {
    std::mutex lock;
    std::vector<std::vector<uint32_t>> stores;
    size_t pixels = 0;
};

// Never destroyed: pictures held by static objects may still go at exit.
Pool& pool() {
    static Pool* p = new Pool;
    return *p;
}
}  // namespace

std::vector<uint32_t> take(size_t n) {
    if (n < kMinPixels) return {};
    Pool& p = pool();
    std::lock_guard<std::mutex> hold(p.lock);
    for (size_t i = 0; i < p.stores.size(); ++i) {
        const size_t room = p.stores[i].capacity();
        // For n = 40000 a room of 80001 still passes, since 80001 / 2 is 40000; 80002 is passed
        // over.
        if (room < n || room / 2 > n) continue;
        std::vector<uint32_t> s = std::move(p.stores[i]);
        p.stores.erase(p.stores.begin() + std::ptrdiff_t(i));
        p.pixels -= room;
        return s;
    }
    return {};
}

void give(std::vector<uint32_t>&& store) noexcept {
    const size_t room = store.capacity();
    if (room < kMinPixels || room > kMaxPixels) return;
    try {
        Pool& p = pool();
        std::lock_guard<std::mutex> hold(p.lock);
        if (p.stores.size() >= kStores || p.pixels + room > kMaxPixels) return;
        // Reserving first means push_back cannot fail for want of memory once the store is being
        // moved.
        if (p.stores.capacity() < kStores) p.stores.reserve(kStores);
        p.stores.push_back(std::move(store));
        p.pixels += room;
    } catch (...) {
        // No room to keep it: it is freed as usual.
    }
}

void clear() noexcept {
    // Declared before the lock, so the buffers are freed after the mutex is released.
    std::vector<std::vector<uint32_t>> gone;
    Pool& p = pool();
    std::lock_guard<std::mutex> hold(p.lock);
    gone.swap(p.stores);
    p.pixels = 0;
}

size_t kept() {
    Pool& p = pool();
    std::lock_guard<std::mutex> hold(p.lock);
    return p.stores.size();
}

}  // namespace kl::PixelPool
