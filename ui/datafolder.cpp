#include "datafolder.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <cstdlib>
#include <string>
#include <vector>

#include "env.h"
#include "errors.h"

namespace fs = std::filesystem;

namespace {

// The sample's regular files, as the folder that is to get them will hold them.
std::vector<ravelo::Env::NamedBytes> sampleFiles(ravelo::Env& env, const fs::path& sample) {
    std::vector<ravelo::Env::NamedBytes> files;
    for (const fs::path& name : env.folderNames(sample)) {
        if (!env.stamp(sample / name).regular) continue;
        files.emplace_back(name, env.readFile(sample / name).bytes);
    }
    return files;
}

std::optional<fs::path> userFolder() {
#ifdef _WIN32
    // Wide throughout, so any name is kept.
    const fs::path folder =
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).toStdU16String();
    if (folder.empty()) return std::nullopt;
    return folder;
#else
    // The program's name, the folder's name under the data home.
    constexpr const char* kFolderName = "Ravelo";
    const std::optional<fs::path> home =
        userDataHome(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    if (!home) return std::nullopt;
    return *home / kFolderName;
#endif
}

}  // namespace

std::optional<fs::path> userDataHome(const char* xdgDataHome, const char* home) {
    const auto absolute = [](const char* value) {
        return value && fs::path(value).is_absolute() ? std::optional<fs::path>(value)
                                                      : std::nullopt;
    };
    if (const std::optional<fs::path> data = absolute(xdgDataHome)) return data;
    if (const std::optional<fs::path> base = absolute(home)) return *base / ".local" / "share";
    return std::nullopt;
}

fs::path dataFolder(ravelo::Env& env, const fs::path& executableFolder) {
    fs::path beside = executableFolder / "data";
    std::error_code ec;
    if (fs::is_directory(beside, ec)) return beside;
    const std::optional<fs::path> user = userFolder();
    if (!user) {
        throw ravelo::Error(QCoreApplication::translate(
                                "ErrorReport",
                                "程序旁边没有数据文件夹，也不知道用户的数据文件夹在哪里："
                                "XDG_DATA_HOME 和 HOME 都不是绝对路径。Ravelo 停止运行，没有读写"
                                "任何文件。")
                                .toStdString());
    }
    // Only a folder made here gets the sample: one the user emptied stays empty.
    if (env.stamp(*user).exists) return *user;
    env.createFolderWith(*user, sampleFiles(env, executableFolder / RAVELO_SAMPLE_FROM_BIN));
    return *user;
}
