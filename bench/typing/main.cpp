// Typing into the game field, one key at a time: 100,000 decodable
// characters against 100,000 stray continuation bytes (0x89), each of which
// may join with the bytes around it. Both should cost what they add; the
// figure is the ratio of the stray bytes' time to the characters'.
#include <chrono>
#include <cstdio>
#include <string>

#include "backends/headless/HeadlessWindow.h"

namespace {

double Seconds(const std::string& key, int count) {
    kl::HeadlessTextField f;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i) f.typeKey(key);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (f.textSize() != key.size() * size_t(count)) std::printf("typing lost bytes\n");
    return took.count();
}

}  // namespace

int main() {
    constexpr int kCount = 100000;
    const double chars = Seconds("\xC3\xA9", kCount), stray = Seconds("\x89", kCount);
    std::printf("typing %d keys: characters %.3f s, stray bytes %.3f s, ratio %.2f\n", kCount, chars, stray,
                stray / chars);
    return 0;
}
