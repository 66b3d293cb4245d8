/*
 * Resolves the libtiff functions at run time into one table of pointers, which callers share for
 * the rest of the process. The first call does the work and later calls reuse its outcome, failure
 * included.
 */
#include "formats/tiff/LibTiff.h"

#include "formats/io/SharedLibrary.h"

#ifndef KL_TIFF_LIBRARY
#define KL_TIFF_LIBRARY "libtiff.so.6"
#endif

namespace kl {

namespace {

LibTiff Load(bool& ok) {
    LibTiff t{};
    void* h = OpenSharedLibrary(KL_TIFF_LIBRARY);
    ok = h && FindSymbol(h, "TIFFOpenOptionsAlloc", t.openOptionsAlloc) &&
         FindSymbol(h, "TIFFOpenOptionsFree", t.openOptionsFree) &&
         FindSymbol(h, "TIFFOpenOptionsSetErrorHandlerExtR", t.setErrorHandler) &&
         FindSymbol(h, "TIFFOpenOptionsSetWarningHandlerExtR", t.setWarningHandler) &&
         FindSymbol(h, "TIFFOpenOptionsSetMaxSingleMemAlloc", t.setMaxSingleMemAlloc) &&
         FindSymbol(h, "TIFFClientOpenExt", t.clientOpenExt) && FindSymbol(h, "TIFFGetField", t.getField) &&
         FindSymbol(h, "TIFFReadRGBAImageOriented", t.readRGBAImageOriented) && FindSymbol(h, "TIFFClose", t.close);
    return t;
}

}  // namespace

const LibTiff* LoadLibTiff() {
    static bool ok = false;
    // Load writes ok while t is being initialised, so ok must be declared first. A missing symbol
    // ends the lookups and yields nullptr here.
    static const LibTiff t = Load(ok);
    return ok ? &t : nullptr;
}

}  // namespace kl
