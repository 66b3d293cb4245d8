// The three game-wide variable stores: numbers, texts and numeric arrays.
// Keys ignore letter case.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/Compiler.h"
#include "script/Text.h"

namespace kl {

struct KLNumArray {
    std::vector<double> thearray;
    explicit KLNumArray(int count = 0) : thearray(size_t(count > 0 ? count : 0), 0.0) {}
};

// A store's layout stamp: a number no other layout of any store has had.
inline uint64_t NextLayoutStamp() {
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

// A dictionary whose String keys ignore letter case. Its entries sit in
// numbered slots, so that a planned line can keep the slot of a name and
// reach the value without hashing the name again. The stamp changes whenever
// the name-to-slot layout does (a new name, Clear), so that a kept slot, or
// a kept "no such name", is known to be stale.
template <typename V>
class NoCaseDict {
public:
    NoCaseDict() : stamp_(NextLayoutStamp()) {}
    bool HasKey(std::string_view k) const { return index_.count(Fold(k)) != 0; }
    V* Find(std::string_view k) { return FindFolded(Fold(k)); }
    void Set(std::string_view k, V v) { SetFolded(Fold(k), k, std::move(v)); }
    // The same with a key already folded (Fold), for callers that keep it.
    V* FindFolded(const std::string& folded) {
        int s = SlotOfFolded(folded);
        return s < 0 ? nullptr : &entries_[size_t(s)].value;
    }
    void SetFolded(const std::string& folded, std::string_view k, V v) {
        Entry& e = entries_[size_t(SlotFor(folded))];
        if (e.name.empty()) e.name = std::string(k);
        e.value = std::move(v);
    }
    void Clear() {
        index_.clear();
        entries_.clear();
        stamp_ = NextLayoutStamp();
    }
    size_t size() const { return entries_.size(); }
    // Entries as (name as first written, value).
    template <typename F>
    void ForEach(F&& f) const {
        for (const auto& entry : entries_) f(entry.name, entry.value);
    }

    // ---- slots ----
    // The slot of a folded key, or -1.
    int SlotOfFolded(const std::string& folded) const {
        auto it = index_.find(folded);
        return it == index_.end() ? -1 : int(it->second);
    }
    // The slot of a folded key, made (with a default value) when missing.
    int SlotFor(const std::string& folded) {
        auto [it, made] = index_.try_emplace(folded, uint32_t(entries_.size()));
        if (made) {
            entries_.emplace_back();
            stamp_ = NextLayoutStamp();
        }
        return int(it->second);
    }
    V& ValueAt(int slot) { return entries_[size_t(slot)].value; }
    std::string& NameRefAt(int slot) { return entries_[size_t(slot)].name; }
    // Names the value of a slot made by SlotFor, as Set would.
    void NameAt(int slot, std::string_view k) {
        std::string& n = entries_[size_t(slot)].name;
        if (n.empty()) n = std::string(k);
    }
    uint64_t Stamp() const { return stamp_; }

private:
    struct Entry {
        std::string name;  // as first written
        V value{};
    };
    std::unordered_map<std::string, uint32_t> index_;
    std::deque<Entry> entries_;  // a deque: values stay where they are as slots are added
    uint64_t stamp_;
};

// The slot of one name in one store, kept by a plan and looked up again
// only when the store's layout has changed since.
struct SlotRef {
    mutable uint64_t stamp = 0;  // 0: never looked up (stamps start at 1)
    mutable int slot = -1;
    // The entry's value and name, valid while the stamp is (a deque's
    // elements stay where they are as slots are added).
    mutable void* value = nullptr;
    mutable std::string* name = nullptr;
    // The value of folded in store, or null when the store has no such name.
    template <typename V>
    V* Find(NoCaseDict<V>& store, const std::string& folded) const {
        if (stamp != store.Stamp()) {
            slot = store.SlotOfFolded(folded);
            stamp = store.Stamp();
            Keep(store);
        }
        return static_cast<V*>(value);
    }
    // Stores value under folded (named k when new), as SetFolded does.
    template <typename V, typename A>
    KL_ALWAYS_INLINE void Set(NoCaseDict<V>& store, const std::string& folded, std::string_view k, A&& v) const {
        if (stamp != store.Stamp() || slot < 0) [[unlikely]] {
            slot = store.SlotFor(folded);
            stamp = store.Stamp();
            Keep(store);
        }
        if (name->empty()) *name = std::string(k);
        *static_cast<V*>(value) = std::forward<A>(v);
    }

private:
    template <typename V>
    void Keep(NoCaseDict<V>& store) const {
        value = slot < 0 ? nullptr : &store.ValueAt(slot);
        name = slot < 0 ? nullptr : &store.NameRefAt(slot);
    }
};

struct VariableStores {
    NoCaseDict<double> numvars;
    NoCaseDict<std::string> strvars;
    NoCaseDict<std::shared_ptr<KLNumArray>> numarrays;
};

}  // namespace kl
