#include "runtime/canberra_library.h"

#include <dlfcn.h>

#include <QtGlobal>
#include <optional>

namespace tamapick {

namespace {

// The library's soname, as the build linked it before it was loaded on demand; it has not
// changed since libcanberra 0.1.
constexpr const char* kLibraryName = "libcanberra.so.0";

template <typename Function>
bool resolve(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

std::optional<CanberraLibrary> load() {
    // Never closed: a beep's worker left waiting on a sound server that hangs may still be inside
    // it when the program ends.
    void* library = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        qWarning("%s; the closing beep is the toolkit's", dlerror());
        return std::nullopt;
    }
    CanberraLibrary calls{};
    if (resolve(library, "ca_context_create", calls.contextCreate) &&
        resolve(library, "ca_context_destroy", calls.contextDestroy) &&
        resolve(library, "ca_context_change_props", calls.contextChangeProps) &&
        resolve(library, "ca_context_open", calls.contextOpen) &&
        resolve(library, "ca_context_play", calls.contextPlay) &&
        resolve(library, "ca_context_cancel", calls.contextCancel)) {
        return calls;
    }
    qWarning("%s lacks %s; the closing beep is the toolkit's", kLibraryName, dlerror());
    return std::nullopt;
}

}  // namespace

const CanberraLibrary* canberraLibrary() {
    static const std::optional<CanberraLibrary> calls = load();
    return calls ? &*calls : nullptr;
}

}  // namespace tamapick
