// Env: everything the engine and the settings need from the operating system, behind one
// small interface (in the manner of LevelDB's Env). env_posix.cpp and env_windows.cpp
// implement it; CMake builds the one for the platform. The program makes one systemEnv()
// and hands it down; tests hand in their own to report little memory or to fail a call.
//
// Paths are std::filesystem::path in the system's own form (bytes on POSIX, UTF-16 on
// Windows); messages name them as UTF-8.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ravelo {

// What tells a file's versions apart, for skipping work when nothing changed. Two stamps
// are equal only when every field is: a file replaced by a rename gets a new inode, one
// written in place a new size or change time.
struct FileStamp {
    bool exists = false;  // false: missing, or its folder cannot be read; the rest is 0
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t mtimeNs = 0;  // last modification, nanoseconds since 1970
    std::int64_t ctimeNs = 0;  // last status change (on Windows: the change time)
    bool regular = false;      // a regular file, after following links
};

inline bool operator==(const FileStamp& a, const FileStamp& b) {
    return a.exists == b.exists && a.device == b.device && a.inode == b.inode && a.size == b.size &&
           a.mtimeNs == b.mtimeNs && a.ctimeNs == b.ctimeNs && a.regular == b.regular;
}
inline bool operator!=(const FileStamp& a, const FileStamp& b) { return !(a == b); }

// A write within one tick of the file system's clock can leave a stamp as it was; the
// coarsest ticks in use (FAT's) are two seconds. So a stamp tells a file's later versions
// apart only once its newest time is a tick behind `nowNs`; a time ahead of now never is.
inline constexpr std::int64_t kStampTickNs = 2'000'000'000;
inline bool settledAt(const FileStamp& stamp, std::int64_t nowNs) {
    const std::int64_t newest = stamp.mtimeNs > stamp.ctimeNs ? stamp.mtimeNs : stamp.ctimeNs;
    return stamp.exists && stamp.regular && newest <= nowNs - kStampTickNs;
}

// A file's bytes with the stamp the file had when it was opened.
struct FileBytes {
    std::string bytes;
    FileStamp stamp;
};

class Env {
public:
    virtual ~Env() = default;

    // The whole of a regular file. The file is opened without blocking and then checked:
    // anything else (a FIFO, a device such as /dev/zero, a folder, a socket), also behind
    // a link, is refused. Only as many bytes as the file had when opened are read, so a
    // file that grows meanwhile cannot make the read grow.
    // Throws FileOpenError "Cannot open file \"<path>\". <reason>".
    virtual FileBytes readFile(const std::filesystem::path& path) = 0;
    // As readFile, into `buffer` with room for `room` bytes: how many were read, or
    // nothing when the file held more than that at open. For a read into memory the
    // caller chose; here through readFile and a copy, which systems spare.
    virtual std::optional<std::size_t> readFileInto(const std::filesystem::path& path, char* buffer,
                                                    std::size_t room) {
        const std::string bytes = readFile(path).bytes;
        if (bytes.size() > room) return std::nullopt;
        std::copy(bytes.begin(), bytes.end(), buffer);
        return bytes.size();
    }

    // Creates an empty file exclusively; a file that exists, or appears meanwhile, is
    // kept as it is (that is success). Throws FileCreateError
    // "Cannot create file \"<path>\". <reason>".
    virtual void createIfMissing(const std::filesystem::path& path) = 0;

    // Replaces the file's whole content: afterwards the file is wholly the old or wholly
    // the new content, even when the process is killed midway, and no temporary file of
    // ours outlives the call. A missing file is created (mode from the umask); an existing
    // one keeps its mode and, where allowed, its owner. A link is followed when it names
    // a regular file, which is then replaced in its own folder and the link kept. Returns
    // false, changing nothing, when the path names anything but a regular file or a file
    // yet to be made (a folder, a FIFO, a device, a dangling link), or when the file is
    // read-only or cannot be written; a target that is not a regular file is never opened.
    virtual bool replaceFile(const std::filesystem::path& path, std::string_view content) = 0;

    // Removes the temporaries that replaceFile's writers of this file left when killed
    // midway (its own naming, in the folder of the file a link names; a live writer's
    // is kept). replaceFile does so too; this is for opening the file, so that none
    // waits for the next write.
    virtual void removeStaleTemporaries(const std::filesystem::path& path) = 0;
    // Whether replaceFile would be let to replace the existing file there: a regular file
    // (links followed) that is not read-only. False for a missing file.
    virtual bool isWritable(const std::filesystem::path& path) = 0;

    // The file's stamp now, following links.
    virtual FileStamp stamp(const std::filesystem::path& path) = 0;

    // The names in a folder (files, folders, links alike; not "." and ".."), in the
    // system's own form; empty when it cannot be read.
    virtual std::vector<std::filesystem::path> folderNames(const std::filesystem::path& folder) = 0;

    // Makes `folder` holding exactly `files` (name, bytes), all at once: they are written
    // and flushed in a new temporary folder beside it, which is then renamed to `folder`
    // unless something is there by then. Missing parent folders are made (mode 0700). Returns
    // false, changing nothing, when `folder` already exists (another start made it
    // meanwhile, say). Throws FileCreateError naming the file or folder that could not be
    // made, as it would have been named in `folder`; nothing of the call is left then.
    using NamedBytes = std::pair<std::filesystem::path, std::string>;
    virtual bool createFolderWith(const std::filesystem::path& folder,
                                  const std::vector<NamedBytes>& files) = 0;

    // The memory free for a load in bytes, or nothing when the system does not tell.
    virtual std::optional<std::uint64_t> availableMemory() = 0;

    // How many processors this process may run on (its affinity mask), at least 1.
    // std::thread::hardware_concurrency counts the machine's, also under taskset.
    virtual unsigned usableProcessors() = 0;

    // The folder holding the running executable, in the system's own form, or nothing
    // when it cannot be found.
    virtual std::optional<std::filesystem::path> executableFolder() = 0;
};

// The operating system's Env; lives for the whole run.
Env& systemEnv();

// The path as text for messages: UTF-8 on Windows, the name's own bytes elsewhere.
inline std::string pathText(const std::filesystem::path& path) { return path.u8string(); }

}  // namespace ravelo
