// Libraries loaded when first needed, not at start-up: some bring dozens of
// their own dependencies into every start of the player for a rare format.
#pragma once

namespace kl {

// The library by its file name (as the system's loader finds it), loaded for
// the rest of the run; nullptr when it cannot be.
void* OpenSharedLibrary(const char* name);
void* LibrarySymbol(void* library, const char* name);

// Sets out to the library's function of that name; false when it has none.
template <typename F>
bool FindSymbol(void* library, const char* name, F& out) {
    out = reinterpret_cast<F>(LibrarySymbol(library, name));
    return out != nullptr;
}

}  // namespace kl
