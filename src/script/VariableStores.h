// The three game-wide variable stores: numbers, texts and numeric arrays.
// Keys ignore letter case.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "script/Text.h"

namespace kl {

struct KLNumArray {
    std::vector<double> thearray;
    explicit KLNumArray(int count = 0) : thearray(size_t(count > 0 ? count : 0), 0.0) {}
};

// A dictionary whose String keys ignore letter case.
template <typename V>
class NoCaseDict {
public:
    bool HasKey(std::string_view k) const { return m_.count(Fold(k)) != 0; }
    V* Find(std::string_view k) {
        auto it = m_.find(Fold(k));
        return it == m_.end() ? nullptr : &it->second.second;
    }
    void Set(std::string_view k, V v) {
        auto& slot = m_[Fold(k)];
        if (slot.first.empty()) slot.first = std::string(k);
        slot.second = std::move(v);
    }
    // The same with a key already folded (Fold), for callers that keep it.
    V* FindFolded(const std::string& folded) {
        auto it = m_.find(folded);
        return it == m_.end() ? nullptr : &it->second.second;
    }
    void SetFolded(const std::string& folded, std::string_view k, V v) {
        auto& slot = m_[folded];
        if (slot.first.empty()) slot.first = std::string(k);
        slot.second = std::move(v);
    }
    void Clear() { m_.clear(); }
    size_t size() const { return m_.size(); }
    // Entries as (name as first written, value).
    template <typename F>
    void ForEach(F&& f) const {
        for (const auto& [key, entry] : m_) f(entry.first, entry.second);
    }

private:
    std::unordered_map<std::string, std::pair<std::string, V>> m_;
};

struct VariableStores {
    NoCaseDict<double> numvars;
    NoCaseDict<std::string> strvars;
    NoCaseDict<std::shared_ptr<KLNumArray>> numarrays;
};

}  // namespace kl
