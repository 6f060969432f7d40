#pragma once

#include <canberra.h>

namespace tamapick {

// The calls the beep makes into libcanberra, from the library loaded when the first draw asks
// for the sound server rather than with the program: with the decoders and the cache library it
// brings (libvorbis, libogg, libtdb, libltdl) it is six libraries that every start-up would
// otherwise load and relocate before the window shows, for a beep that a window closed without a
// draw never sounds.
struct CanberraLibrary {
    decltype(&ca_context_create) contextCreate;
    decltype(&ca_context_destroy) contextDestroy;
    decltype(&ca_context_change_props) contextChangeProps;
    decltype(&ca_context_open) contextOpen;
    decltype(&ca_context_play) contextPlay;
    decltype(&ca_context_cancel) contextCancel;
};

// Loads the library on the first call, from whichever thread makes it, and keeps it for the
// rest of the run. Null where it cannot be loaded: the beep is then the toolkit's, and the first
// call says why on the standard error.
const CanberraLibrary* canberraLibrary();

}  // namespace tamapick
