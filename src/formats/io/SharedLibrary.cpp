/*
 * Thin wrappers over the system's loader, LoadLibraryA on Windows and dlopen elsewhere, which pass
 * libraries as plain void pointers and let a null handle be closed without effect.
 */
#include "formats/io/SharedLibrary.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace kl {

#if defined(_WIN32)
void* OpenSharedLibrary(const char* name) { return reinterpret_cast<void*>(::LoadLibraryA(name)); }
void CloseSharedLibrary(void* library) {
    if (library) ::FreeLibrary(reinterpret_cast<HMODULE>(library));
}
void* LibrarySymbol(void* library, const char* name) {
    return reinterpret_cast<void*>(::GetProcAddress(reinterpret_cast<HMODULE>(library), name));
}
#else
// RTLD_NOW makes a library with unresolved functions fail here, not at a later call.
void* OpenSharedLibrary(const char* name) { return ::dlopen(name, RTLD_NOW | RTLD_LOCAL); }
void CloseSharedLibrary(void* library) {
    if (library) ::dlclose(library);
}
void* LibrarySymbol(void* library, const char* name) { return ::dlsym(library, name); }
#endif

}  // namespace kl
