#include "datafolder.h"

#include <QStandardPaths>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Only a folder made here gets the sample: one the user emptied stays empty.
void makeUserFolder(const fs::path& folder, const fs::path& sample) {
    std::error_code ec;
    if (fs::exists(folder, ec) || !fs::create_directories(folder, ec)) return;
    for (fs::directory_iterator file(sample, ec), end; !ec && file != end; file.increment(ec)) {
        if (!file->is_regular_file(ec)) continue;
        fs::copy_file(file->path(), folder / file->path().filename(),
                      fs::copy_options::skip_existing, ec);
    }
}

}  // namespace

fs::path dataFolder(const fs::path& executableFolder) {
    fs::path beside = executableFolder / "data";
    std::error_code ec;
    if (fs::is_directory(beside, ec)) return beside;
    const fs::path user =
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).toStdU16String();
    // Without a home there is no user folder; the missing folder beside is then reported.
    if (user.empty()) return beside;
    makeUserFolder(user, executableFolder / RAVELO_SAMPLE_FROM_BIN);
    return user;
}
