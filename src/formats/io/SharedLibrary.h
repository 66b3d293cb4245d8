// Libraries loaded when first needed, not at start-up: some bring dozens of
// their own dependencies into every start of the player for a rare format.
#pragma once

namespace kl {

// The library by its file name (as the system's loader finds it); nullptr
// when it cannot be. Loaded until as many CloseSharedLibrary calls as opens
// (the system keeps a library that another, or it itself, pins).
void* OpenSharedLibrary(const char* name);
void CloseSharedLibrary(void* library);
void* LibrarySymbol(void* library, const char* name);

// Sets out to the library's function of that name; false when it has none.
template <typename F>
bool FindSymbol(void* library, const char* name, F& out) {
    out = reinterpret_cast<F>(LibrarySymbol(library, name));
    return out != nullptr;
}

}  // namespace kl
