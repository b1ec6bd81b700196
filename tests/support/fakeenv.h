// An Env for tests: the system's own, but for what a test makes up (little free memory,
// a create or a replace that fails).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

#include "env.h"
#include "errors.h"

namespace ravelo::testing {

class FakeEnv : public Env {
public:
    // From now on the free memory is this figure (nothing: the system does not tell).
    void reportFreeMemory(std::optional<std::uint64_t> bytes) {
        fakeMemory_ = true;
        freeBytes_ = bytes;
    }
    // Runs before each createIfMissing, and may throw in its place.
    std::function<void(const std::filesystem::path&)> beforeCreate;
    // Runs before each replaceFile, and may throw in its place, as a write cut short.
    std::function<void(const std::filesystem::path&)> beforeReplace;
    // Runs before each readFile, and may throw in its place (a read that fails midway).
    std::function<void(const std::filesystem::path&)> beforeRead;
    bool failReplace = false;  // replaceFile refuses
    // Runs before each createFolderWith, and may throw in its place.
    std::function<void(const std::filesystem::path&)> beforeCreateFolder;
    std::optional<std::filesystem::path> programFolder;  // what executableFolder reports
    // Every stamp reported is this much older than the file's own times, as though the
    // file had been written that long ago.
    std::int64_t ageNs = 0;
    std::optional<unsigned> processors;  // what usableProcessors reports (nothing: the system's)
    int reads = 0;                       // readFile calls
    int replaces = 0;                    // replaceFile calls that succeeded

    FileBytes readFile(const std::filesystem::path& path) override {
        ++reads;
        if (beforeRead) beforeRead(path);
        FileBytes file = real_.readFile(path);
        file.stamp = aged(file.stamp);
        return file;
    }
    void createIfMissing(const std::filesystem::path& path) override {
        if (beforeCreate) beforeCreate(path);
        real_.createIfMissing(path);
    }
    bool replaceFile(const std::filesystem::path& path, std::string_view content) override {
        if (beforeReplace) beforeReplace(path);
        const bool ok = !failReplace && real_.replaceFile(path, content);
        replaces += ok;
        return ok;
    }
    void removeStaleTemporaries(const std::filesystem::path& path) override {
        real_.removeStaleTemporaries(path);
    }
    bool isWritable(const std::filesystem::path& path) override { return real_.isWritable(path); }
    FileStamp stamp(const std::filesystem::path& path) override { return aged(real_.stamp(path)); }
    std::vector<std::filesystem::path> folderNames(const std::filesystem::path& folder) override {
        return real_.folderNames(folder);
    }
    bool createFolderWith(const std::filesystem::path& folder,
                          const std::vector<NamedBytes>& files) override {
        if (beforeCreateFolder) beforeCreateFolder(folder);
        return real_.createFolderWith(folder, files);
    }
    std::optional<std::uint64_t> availableMemory() override {
        return fakeMemory_ ? freeBytes_ : real_.availableMemory();
    }
    unsigned usableProcessors() override { return processors.value_or(real_.usableProcessors()); }
    std::optional<std::filesystem::path> executableFolder() override {
        return programFolder ? programFolder : real_.executableFolder();
    }

private:
    FileStamp aged(FileStamp stamp) const {
        if (stamp.exists) {
            stamp.mtimeNs -= ageNs;
            stamp.ctimeNs -= ageNs;
        }
        return stamp;
    }

    Env& real_ = systemEnv();
    bool fakeMemory_ = false;
    std::optional<std::uint64_t> freeBytes_;
};

}  // namespace ravelo::testing
