/*
 * Loads the Firebird client shared library once per process under a mutex and looks up its
 * master-interface and isc_sqlcode entry points. The resulting ClientLibrary is kept in a
 * process-wide pointer. load returns that instance for an empty path or the same path, and refuses
 * a different library. canLoad probes a path without keeping it open. The constructor fetches the
 * dispatcher provider from the master once.
 */
#include "db/ClientLibrary.h"

#include <dlfcn.h>
#include <firebird/Interface.h>

#include <mutex>

#include "db/DbError.h"

namespace tce::db {

namespace {

// Guards `loaded` in load, and in canLoad's check of the loaded path.
std::mutex loadMutex;
// Never unloaded nor destroyed: attachments may still be closed while the process ends.
ClientLibrary* loaded = nullptr;

std::string lastDlError() {
    const char* text = dlerror();
    // dlerror returns null when no error is recorded.
    return text ? text : "unknown error";
}

void* openLibrary(const std::string& path) {
    // RTLD_NOW resolves every symbol at load, so a missing dependency fails here. RTLD_LOCAL keeps
    // the library's symbols out of the global namespace.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        throw ClientLibraryError("Cannot load the Firebird client library \"" + path + "\": " +
                                 lastDlError());
    }
    return handle;
}

} // namespace

ClientLibrary::ClientLibrary(std::string path, void* handle, Firebird::IMaster* master,
                             SqlCodeFunction sqlCode)
    : path_(std::move(path)), handle_(handle), master_(master), sqlCode_(sqlCode) {
    provider_ = master_->getDispatcher();
}

ClientLibrary& ClientLibrary::load(const std::string& path) {
    std::lock_guard lock(loadMutex);
    if (loaded && (path.empty() || path == loaded->path())) return *loaded;
    const std::string name = path.empty() ? DefaultName : path;
    void* handle = openLibrary(name);
    if (loaded) {
        // Opening a library that is already open returns the same handle with a raised reference
        // count; closing it drops only that extra count. Equal handles mean the same file reached
        // under another name, such as a symbolic link.
        dlclose(handle);
        if (handle == loaded->handle_) return *loaded;  // the same library under another name
        throw ClientLibraryError("The Firebird client library \"" + loaded->path() +
                                 "\" is already loaded; \"" + name + "\" cannot be loaded as well");
    }
    using MasterFunction = Firebird::IMaster* (*)();
    auto getMaster = reinterpret_cast<MasterFunction>(dlsym(handle, "fb_get_master_interface"));
    auto sqlCode = reinterpret_cast<SqlCodeFunction>(dlsym(handle, "isc_sqlcode"));
    // Both entry points are required; if either is missing, the handle is closed before throwing.
    if (!getMaster || !sqlCode) {
        dlclose(handle);
        throw ClientLibraryError("The library \"" + name +
                                 "\" is no Firebird 3 client library (fb_get_master_interface is missing)");
    }
    loaded = new ClientLibrary(name, handle, getMaster(), sqlCode);
    return *loaded;
}

bool ClientLibrary::canLoad(const std::string& path) {
    {
        std::lock_guard lock(loadMutex);
        if (loaded && path == loaded->path()) return true;
    }
    // The probe runs outside the lock. Only fb_get_master_interface is looked for, and the library
    // is closed again either way.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) return false;
    const bool isClient = dlsym(handle, "fb_get_master_interface") != nullptr;
    dlclose(handle);
    return isClient;
}

Firebird::IUtil* ClientLibrary::util() const { return master_->getUtilInterface(); }

// Forwards to the library's own isc_sqlcode, which was resolved at load time.
int ClientLibrary::sqlCode(const std::intptr_t* statusVector) const { return sqlCode_(statusVector); }

} // namespace tce::db
