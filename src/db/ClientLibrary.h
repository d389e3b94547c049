#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace Firebird { class IMaster; class IStatus; class IUtil; class IProvider; }

namespace tce::db {

// The Firebird client library, loaded once per process with dlopen.
class ClientLibrary {
public:
    static constexpr const char* DefaultName = "libfbclient.so.2";

    // Loads the library (first call) and returns the process-wide instance. `path` is the file
    // name or path handed to dlopen; empty means DefaultName (or the library already loaded).
    // A later call with another library throws ClientLibraryError (one client library per
    // process). A library that cannot be loaded throws ClientLibraryError with a text that
    // names it.
    static ClientLibrary& load(const std::string& path = {});

    // True when `path` can be loaded (or is the library already loaded); never throws.
    static bool canLoad(const std::string& path);

    Firebird::IMaster* master() const { return master_; }
    Firebird::IUtil* util() const;
    Firebird::IProvider* provider() const { return provider_; }
    const std::string& path() const { return path_; }

    // The SQLCODE of a status vector (isc_sqlcode of the library).
    int sqlCode(const std::intptr_t* statusVector) const;

private:
    using SqlCodeFunction = int (*)(const std::intptr_t*);
    ClientLibrary(std::string path, void* handle, Firebird::IMaster* master, SqlCodeFunction sqlCode);
    std::string path_;
    void* handle_ = nullptr;
    Firebird::IMaster* master_ = nullptr;
    Firebird::IProvider* provider_ = nullptr;
    SqlCodeFunction sqlCode_ = nullptr;
};

} // namespace tce::db
