// libtiff, loaded the first time a TIFF image is decoded: linked directly it
// brings half a dozen compression libraries into every start of the player.
#pragma once

#include <tiffio.h>

namespace kl {

// The functions of libtiff the TIFF decoder uses.
struct LibTiff {
    decltype(&TIFFOpenOptionsAlloc) openOptionsAlloc;
    decltype(&TIFFOpenOptionsFree) openOptionsFree;
    decltype(&TIFFOpenOptionsSetErrorHandlerExtR) setErrorHandler;
    decltype(&TIFFOpenOptionsSetWarningHandlerExtR) setWarningHandler;
    decltype(&TIFFOpenOptionsSetMaxSingleMemAlloc) setMaxSingleMemAlloc;
    decltype(&TIFFClientOpenExt) clientOpenExt;
    decltype(&TIFFGetField) getField;
    decltype(&TIFFReadRGBAImageOriented) readRGBAImageOriented;
    decltype(&TIFFClose) close;
};

// The library the build was made with, loaded once; nullptr when it is not
// installed (or lacks a function).
const LibTiff* LoadLibTiff();

}  // namespace kl
