// A fresh temporary folder per test (or benchmark, or fuzzer run), removed with everything
// in it afterwards.
#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>

namespace ravelo::testing {

// A new folder under the system's temporary folder ($TMPDIR), its name made of `prefix`
// and a random number.
inline std::filesystem::path makeTempFolder(const std::string& prefix) {
    std::random_device rd;
    const auto base = std::filesystem::temp_directory_path();
    for (;;) {
        auto path = base / (prefix + std::to_string(rd()));
        if (std::filesystem::create_directory(path)) return path;
    }
}

class TempDir {
public:
    explicit TempDir(const std::string& prefix = "ravelo-test-") : path_(makeTempFolder(prefix)) {}
    ~TempDir() {
        namespace fs = std::filesystem;
        // What a test made read-only would stop the removal: a folder anywhere, a file on
        // Windows. Links are left alone, so nothing outside changes.
        std::error_code ec;
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
        for (fs::recursive_directory_iterator it(path_, ec), end; !ec && it != end;
             it.increment(ec)) {
            std::error_code ignored;
            if (!it->is_symlink(ignored)) {
                fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
            }
        }
        fs::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

    void write(const std::string& name, std::string_view bytes) const {
        std::ofstream out(path_ / name, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    std::string read(const std::string& name) const {
        std::ifstream in(path_ / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    std::filesystem::path path_;
};

}  // namespace ravelo::testing
