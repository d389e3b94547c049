#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <unistd.h>

namespace tce::test {

// Sets or unsets environment variables for one test and restores them afterwards.
class ScopedEnv {
public:
    ~ScopedEnv() {
        for (const auto& [name, value] : saved_) {
            if (value) ::setenv(name.c_str(), value->c_str(), 1);
            else ::unsetenv(name.c_str());
        }
    }
    void set(const std::string& name, const std::string& value) {
        save(name);
        ::setenv(name.c_str(), value.c_str(), 1);
    }
    void unset(const std::string& name) {
        save(name);
        ::unsetenv(name.c_str());
    }

private:
    void save(const std::string& name) {
        if (saved_.contains(name)) return;
        const char* v = std::getenv(name.c_str());
        saved_[name] = v ? std::optional<std::string>(v) : std::nullopt;
    }
    std::map<std::string, std::optional<std::string>> saved_;
};

// A temporary folder that plays the program folder; the per-user variables point inside it.
class ConfigFixture : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "tce-config-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern + "/";
        programa = root + "programa/";
        std::filesystem::create_directories(programa);
        env.unset("APPDATA");
        env.unset("XDG_CONFIG_HOME");
        env.set("HOME", root + "home");
        env.unset("USERDOMAIN");
        env.unset("ISC_USER");
        env.unset("ISC_PASSWORD");
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }

    // Writes `text` as the file `name` of `folder` (bytes as given).
    static void write(const std::string& folder, const std::string& name, const std::string& text) {
        std::filesystem::create_directories(folder);
        std::ofstream(folder + name, std::ios::binary) << text;
    }
    // TAVO.INI in the program folder with a [TAVO] section of the given lines.
    void writeTavoIni(const std::string& lines, const std::string& name = "TAVO.INI") {
        write(programa, name, "[TAVO]\r\n" + lines);
    }

    ScopedEnv env;
    std::string root;
    std::string programa;
};

} // namespace tce::test
