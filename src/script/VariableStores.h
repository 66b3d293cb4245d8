// The three game-wide variable stores: numbers, texts and numeric arrays.
// Keys ignore letter case.
//
// Every name is given an id once, by one table that the three stores share
// (VariableNames); each store holds one slot per id, and a slot never moves
// and is never freed while the stores live. A slot has an exists mark: RESET
// (Clear) forgets the values and the marks, never the ids. So a parsed form
// finds its variable's slot once, when it is made, and at run time tests only
// whether the variable exists.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/Compiler.h"
#include "script/Text.h"

namespace kl {

struct KLNumArray {
    std::vector<double> thearray;
    explicit KLNumArray(int count = 0) : thearray(size_t(count > 0 ? count : 0), 0.0) {}
};

// One variable of one store: its value, whether it exists, and its name as
// first written since it came to be.
template <typename V>
struct VarSlot {
    V value{};
    bool exists = false;
    std::string name;
};

// Folded name -> id, for the life of the stores.
class VariableNames {
public:
    // The id of a folded name, given when first asked for.
    uint32_t Id(std::string_view folded) {
        auto it = ids_.find(folded);
        if (it != ids_.end()) return it->second;
        const auto id = uint32_t(ids_.size());
        ids_.emplace(std::string(folded), id);
        bytes_ += folded.size() + kEntryBytes;
        return id;
    }
    // The id of a folded name, or -1 when it has none yet.
    int64_t Find(std::string_view folded) const {
        auto it = ids_.find(folded);
        return it == ids_.end() ? -1 : int64_t(it->second);
    }
    size_t size() const { return ids_.size(); }
    // What the table and the three slots of each id hold.
    size_t Bytes() const { return bytes_; }

private:
    static constexpr size_t kEntryBytes = 64 + 3 * sizeof(VarSlot<std::string>);
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, uint32_t, Hash, std::equal_to<>> ids_;
    size_t bytes_ = 0;
};

struct VariableStores;

// One store: a slot per id of the shared table.
template <typename V>
class VarStore {
public:
    using Slot = VarSlot<V>;
    VarStore(VariableNames& names) : names_(names) {}
    VarStore(const VarStore&) = delete;
    VarStore& operator=(const VarStore&) = delete;

    // ---- by slot (what the parsed forms keep) ----
    // The slot of a folded name: it stays where it is for the life of the store.
    Slot& SlotOf(std::string_view folded) { return SlotAt(names_.Id(folded)); }
    Slot& SlotAt(uint32_t id) {
        while (slots_.size() <= id) slots_.emplace_back();
        return slots_[id];
    }
    // The value of a slot, or null when its variable does not exist.
    static V* Value(Slot& s) { return s.exists ? &s.value : nullptr; }
    // Stores v in the slot; a variable that comes to be takes the name k.
    template <typename A>
    KL_ALWAYS_INLINE void Set(Slot& s, std::string_view k, A&& v) {
        if (!s.exists) [[unlikely]]
            Make(s, k);
        s.value = std::forward<A>(v);
    }

    // ---- by name ----
    bool HasKey(std::string_view k) const { return Find(k) != nullptr; }
    V* Find(std::string_view k) const { return FindFolded(Fold(k)); }
    V* FindFolded(std::string_view folded) const {
        const int64_t id = names_.Find(folded);
        if (id < 0 || size_t(id) >= slots_.size()) return nullptr;
        return Value(const_cast<Slot&>(slots_[size_t(id)]));
    }
    void Set(std::string_view k, V v) { Set(SlotOf(Fold(k)), k, std::move(v)); }

    // Forgets every variable of the store; the ids and slots stay.
    void Clear() {
        for (Slot* s : order_) {
            s->value = V{};
            s->exists = false;
            s->name = std::string();
        }
        order_.clear();
    }
    // The number of variables that exist.
    size_t size() const { return order_.size(); }
    // The variables as (name as first written, value), in the order they came to be.
    template <typename F>
    void ForEach(F&& f) const {
        for (const Slot* s : order_) f(s->name, s->value);
    }

private:
    KL_NOINLINE void Make(Slot& s, std::string_view k) {
        s.exists = true;
        s.name = std::string(k);
        order_.push_back(&s);
    }
    VariableNames& names_;
    std::deque<Slot> slots_;     // by id; a deque, so slots stay where they are as ids are added
    std::vector<Slot*> order_;   // the slots that exist, in the order they came to be
};

struct VariableStores {
    VariableNames names;
    VarStore<double> numvars{names};
    VarStore<std::string> strvars{names};
    VarStore<std::shared_ptr<KLNumArray>> numarrays{names};
    VariableStores() = default;
    VariableStores(const VariableStores&) = delete;
    VariableStores& operator=(const VariableStores&) = delete;
    // RESET: every variable and array is forgotten.
    void Clear() {
        numvars.Clear();
        strvars.Clear();
        numarrays.Clear();
    }
    // Clear, then the variables of other, in their order.
    void Replace(const VariableStores& other) {
        Clear();
        other.numvars.ForEach([&](const std::string& k, double v) { numvars.Set(k, v); });
        other.strvars.ForEach([&](const std::string& k, const std::string& v) { strvars.Set(k, v); });
        other.numarrays.ForEach(
            [&](const std::string& k, const std::shared_ptr<KLNumArray>& v) { numarrays.Set(k, v); });
    }
};

// The engine's stores: made with the engine and kept as long as it lives,
// since the parsed forms keep their slots. Putting other stores in (as
// opening a game does) puts their variables into these in place of the
// ones there.
class StoresHolder {
public:
    StoresHolder() : stores_(std::make_unique<VariableStores>()) {}
    StoresHolder(const StoresHolder&) = delete;
    StoresHolder& operator=(const StoresHolder&) = delete;
    StoresHolder& operator=(std::unique_ptr<VariableStores> other) {
        if (other) stores_->Replace(*other);
        else stores_->Clear();
        return *this;
    }
    VariableStores* operator->() const { return stores_.get(); }
    VariableStores& operator*() const { return *stores_; }
    VariableStores* get() const { return stores_.get(); }

private:
    std::unique_ptr<VariableStores> stores_;
};

}  // namespace kl
