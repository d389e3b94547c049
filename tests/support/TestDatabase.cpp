/*
 * Gives each test its own Firebird database file by copying a template built once from a schema
 * script. templateFor hashes the script text, then reuses a template already in this process's map
 * or on disk, or else builds one under a temporary name and renames it into place. The
 * TestDatabase constructor copies that template into a fresh mkdtemp folder. The destructor and
 * move assignment delete that folder, and a moved-from object holds empty paths and removes
 * nothing.
 */
#include "support/TestDatabase.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <random>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "db/SqlScript.h"

namespace tce::test {

namespace fs = std::filesystem;

namespace {

// Changes whenever the way a template is built changes, so old cached templates are not reused.
constexpr std::string_view TemplateFormat = "tce-template-1";

std::uint64_t contentHash(std::string_view text) {
    // The format tag is hashed before the script, so changing TemplateFormat changes every hash
    // and leaves old cached templates unused.
    std::uint64_t hash = 1469598103934665603ull;
    for (char c : TemplateFormat) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    for (char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return hash;
}

std::string hexOf(std::uint64_t value) {
    static const char digits[] = "0123456789abcdef";
    std::string text(16, '0');
    // Fills from the last digit, taking the low four bits each step; 255 gives "00000000000000ff".
    for (int i = 15; i >= 0; --i, value >>= 4) text[static_cast<std::size_t>(i)] = digits[value & 15];
    return text;
}

fs::path templateFolder() {
    fs::path folder = fs::temp_directory_path() / "tce-test-templates";
    fs::create_directories(folder);
    return folder;
}

std::string uniqueSuffix() {
    static std::mt19937_64 random{std::random_device{}()};
    // The process id keeps concurrent test programs apart, and the random part keeps repeated
    // builds in one process apart.
    return std::to_string(::getpid()) + "-" + hexOf(random());
}

// Builds the template under a temporary name and renames it into place, so that test programs
// running side by side never see half a template.
void buildTemplate(const fs::path& target, std::string_view script) {
    const fs::path building = target.parent_path() / (target.stem().string() + "." + uniqueSuffix() + ".building");
    {
        auto attachment = db::Attachment::create(testClient(), embeddedParams(building), 8192, false);
        db::runSqlScript(*attachment, script);
        attachment->detach();
    }
    // The rename comes only after detach, so the final name never points at a file still being
    // written.
    fs::rename(building, target);
}

// The template file for a script: built once per process, reused across processes.
fs::path templateFor(std::string_view script) {
    static std::mutex mutex;
    static std::map<std::uint64_t, fs::path> built;
    // The lock covers the lookup, the build and the insert, so threads asking for the same script
    // build it once.
    std::lock_guard lock(mutex);
    const std::uint64_t hash = contentHash(script);
    if (const auto it = built.find(hash); it != built.end()) return it->second;
    const fs::path file = templateFolder() / ("template-" + hexOf(hash) + ".fdb");
    // A file with this name left by an earlier run is taken as already built.
    if (!fs::exists(file)) buildTemplate(file, script);
    built.emplace(hash, file);
    return file;
}

fs::path makeTestFolder() {
    std::string pattern = (fs::temp_directory_path() / "tce-test-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so pattern becomes the path of the created folder.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
    fs::permissions(pattern, fs::perms::all);  // the server test hands the file to the server
    return pattern;
}

} // namespace

db::ClientLibrary& testClient() { return db::ClientLibrary::load(); }

db::ConnectionParams embeddedParams(const fs::path& file) {
    db::ConnectionParams params;
    params.database = file.string();
    params.user = "SYSDBA";
    return params;
}

std::string schemaScript(std::string_view fileName) {
    std::ifstream in(fs::path(TCE_SCHEMA_DIR) / fileName, std::ios::binary);
    if (!in) return {};
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TestDatabase TestDatabase::yearDatabase() { return fromScript(schemaScript("tavo_year.sql")); }

TestDatabase TestDatabase::chartDatabase() { return fromScript(schemaScript("tce_pcasp.sql")); }

TestDatabase TestDatabase::fromScript(std::string_view scriptText) { return TestDatabase(templateFor(scriptText)); }

TestDatabase::TestDatabase(const fs::path& templateFile) : folder_(makeTestFolder()), path_(folder_ / "test.fdb") {
    // The folder was just created, so path_ does not exist yet; the read and write rights for
    // everyone let a server process open the copy.
    fs::copy_file(templateFile, path_);
    fs::permissions(path_, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                               fs::perms::group_write | fs::perms::others_read | fs::perms::others_write);
}

TestDatabase::TestDatabase(TestDatabase&& other) noexcept
    : folder_(std::move(other.folder_)), path_(std::move(other.path_)) {
    // Cleared so that the moved-from object's destructor removes nothing.
    other.folder_.clear();
    other.path_.clear();
}

TestDatabase& TestDatabase::operator=(TestDatabase&& other) noexcept {
    if (this != &other) {
        std::error_code ignored;
        // The folder this object owned is deleted, ignoring errors, before it takes over the
        // other's.
        if (!folder_.empty()) fs::remove_all(folder_, ignored);
        folder_ = std::exchange(other.folder_, {});
        path_ = std::exchange(other.path_, {});
    }
    return *this;
}

TestDatabase::~TestDatabase() {
    std::error_code ignored;
    if (!folder_.empty()) fs::remove_all(folder_, ignored);
}

db::ConnectionParams TestDatabase::params() const { return embeddedParams(path_); }

std::unique_ptr<db::Attachment> TestDatabase::attach() const {
    return std::make_unique<db::Attachment>(testClient(), params());
}

} // namespace tce::test
