// The Env of POSIX systems, with Linux's extras where they exist (O_TMPFILE, /proc,
// cgroup limits).
#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

#include "cgroupmemory.h"
#include "env.h"
#include "errors.h"
#include "tempname.h"

namespace ravelo {

namespace fs = std::filesystem;

namespace {

class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() { reset(); }
    Fd(Fd&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    Fd& operator=(Fd&&) = delete;
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    void reset(int fd = -1) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }
    // Closes and reports whether the close succeeded (the last chance to see a write fail).
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int fd_;
};

std::int64_t nanoseconds(const timespec& t) {
    return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

FileStamp stampOf(const struct stat& st) {
    FileStamp s;
    s.exists = true;
    s.device = static_cast<std::uint64_t>(st.st_dev);
    s.inode = static_cast<std::uint64_t>(st.st_ino);
    s.size = st.st_size > 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
    s.mtimeNs = nanoseconds(st.st_mtim);
    s.ctimeNs = nanoseconds(st.st_ctim);
    s.regular = S_ISREG(st.st_mode);
    return s;
}

[[noreturn]] void throwOpenError(const fs::path& path, const char* reason) {
    throw FileOpenError(pathText(path), reason);
}

[[noreturn]] void throwNotRegular(const fs::path& path) {
    throw FileOpenError::notRegularFile(pathText(path));
}

// A call interrupted by a signal is made again, a bounded number of times, so that a
// signal arriving at the wrong moment never turns into an error, and a storm of them
// never into a hang.
constexpr int kMaxTries = 100;

template <typename Call>
auto retried(Call call) {
    auto result = call();
    for (int tries = 1; result < 0 && errno == EINTR && tries < kMaxTries; ++tries) result = call();
    return result;
}

// Every byte, or false. A write that takes nothing (0, or EINTR) is tried again a
// bounded number of times in a row; a file system that keeps taking nothing ends the
// write with an error instead of a loop without end.
bool writeAll(int fd, std::string_view data) {
    int idle = 0;
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0 && errno != EINTR) return false;
        if (n <= 0) {
            if (++idle >= kMaxTries) {
                if (n == 0) errno = EIO;
                return false;
            }
            continue;
        }
        idle = 0;
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// A small system file (/proc, /sys) whose size says nothing: read up to a limit.
std::optional<std::string> readSystemFile(const std::string& path) {
    Fd fd(retried([&] { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK); }));
    if (!fd) return std::nullopt;
    std::string text;
    char chunk[4096];
    while (text.size() < 65536) {
        const ssize_t got = ::read(fd.get(), chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return std::nullopt;
        if (got == 0) break;
        text.append(chunk, static_cast<std::size_t>(got));
    }
    return text;
}

std::optional<std::uint64_t> parseNumber(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    std::uint64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end == text.data()) return std::nullopt;
    return value;
}

std::optional<std::uint64_t> memAvailable() {
    const std::optional<std::string> info = readSystemFile("/proc/meminfo");
    if (!info) return std::nullopt;
    constexpr std::string_view kKey = "MemAvailable:";
    const std::size_t at = info->find(kKey);
    if (at == std::string::npos) return std::nullopt;
    const std::optional<std::uint64_t> kib =
        parseNumber(std::string_view(*info).substr(at + kKey.size()));
    if (!kib) return std::nullopt;
    return *kib * 1024;
}

}  // namespace

std::optional<std::uint64_t> cgroupMemoryRoom(std::string_view selfCgroup,
                                              const fs::path& cgroupRoot) {
    std::optional<std::uint64_t> room;
    // Beyond this a v1 limit means "none".
    constexpr std::uint64_t kNoLimit = std::uint64_t{1} << 62;
    auto consider = [&](const fs::path& base, const fs::path& group, const char* limitName,
                        const char* usageName) {
        for (fs::path dir = base / group.relative_path();; dir = dir.parent_path()) {
            const std::optional<std::string> limitText = readSystemFile((dir / limitName).string());
            const std::optional<std::string> usageText = readSystemFile((dir / usageName).string());
            // v2 writes "max" for no limit, which is no number.
            const std::optional<std::uint64_t> limit =
                limitText ? parseNumber(*limitText) : std::nullopt;
            const std::optional<std::uint64_t> used =
                usageText ? parseNumber(*usageText) : std::nullopt;
            if (limit && used && *limit < kNoLimit) {
                const std::uint64_t left = *limit > *used ? *limit - *used : 0;
                room = room ? std::min(*room, left) : left;
            }
            if (dir == base || !dir.has_relative_path()) break;
        }
    };
    // Lines "id:controllers:path"; v2's has no controllers, v1's memory line names them.
    while (!selfCgroup.empty()) {
        std::string_view line = selfCgroup.substr(0, selfCgroup.find('\n'));
        selfCgroup.remove_prefix(std::min(selfCgroup.size(), line.size() + 1));
        const std::size_t first = line.find(':');
        const std::size_t second =
            first == std::string_view::npos ? first : line.find(':', first + 1);
        if (second == std::string_view::npos) continue;
        const std::string_view controllers = line.substr(first + 1, second - first - 1);
        const fs::path group(std::string(line.substr(second + 1)));
        if (controllers.empty()) {
            consider(cgroupRoot, group, "memory.max", "memory.current");
        } else if (("," + std::string(controllers) + ",").find(",memory,") != std::string::npos) {
            consider(cgroupRoot / "memory", group, "memory.limit_in_bytes",
                     "memory.usage_in_bytes");
        }
    }
    return room;
}

namespace {

// Writers of one folder take this lock (flock on the folder itself) around the moment a
// temporary file has a name. A named temporary found while holding it belongs to a
// writer that died before its rename, so it can go. Never waits long: a folder someone
// else keeps locked only costs the clean-up.
class FolderLock {
public:
    explicit FolderLock(const fs::path& folder)
        : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (!fd_) return;
        for (int attempt = 0; attempt < 50; ++attempt) {
            if (::flock(fd_.get(), LOCK_EX | LOCK_NB) == 0) {
                held_ = true;
                return;
            }
            if (errno != EWOULDBLOCK && errno != EINTR) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    bool held() const { return held_; }
    int folderFd() const { return fd_.get(); }

private:
    Fd fd_;
    bool held_ = false;
};

// Removes the temporaries "<name>.tmp-XXXXXX" that earlier writers killed in the middle
// left behind (this program's own naming; our own files only).
void removeStaleTemps(const FolderLock& lock, const std::string& prefix) {
    const int dupFd = ::fcntl(lock.folderFd(), F_DUPFD_CLOEXEC, 0);
    if (dupFd < 0) return;
    DIR* dir = ::fdopendir(dupFd);
    if (!dir) {
        ::close(dupFd);
        return;
    }
    std::vector<std::string> stale;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (!isTempName(name, prefix)) continue;
        struct stat st {};
        if (::fstatat(lock.folderFd(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISREG(st.st_mode) && st.st_uid == ::geteuid()) stale.push_back(name);
    }
    ::closedir(dir);
    for (const std::string& name : stale) ::unlinkat(lock.folderFd(), name.c_str(), 0);
}

// Root may write anything, so the owner's write bit decides what read-only means;
// access() covers files of other owners.
bool writable(const fs::path& path, const struct stat& st) {
    return (st.st_mode & S_IWUSR) != 0 && ::access(path.c_str(), W_OK) == 0;
}

// Gives the new file the old one's owner where we may (chown first, as it clears set-id
// bits) and its mode in any case.
bool takeOver(int fd, const struct stat& old) {
    if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
        // Only root may hand a file to someone else; our own ownership will do.
    }
    return retried([&] { return ::fchmod(fd, old.st_mode & 07777); }) == 0;
}

// The content in a file without a name in the folder (Linux's O_TMPFILE), or nothing
// when the system or the file system has no such files.
Fd writeUnnamed(const fs::path& folder, std::string_view content, const struct stat* old,
                bool& failed) {
    failed = false;
#ifdef O_TMPFILE
    Fd fd(retried([&] { return ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666); }));
    if (!fd) {
        // Not supported here: the caller writes a named temporary instead.
        failed = !(errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL);
        return Fd();
    }
    const bool ok = writeAll(fd.get(), content) && (!old || takeOver(fd.get(), *old)) &&
                    retried([&] { return ::fsync(fd.get()); }) == 0;
    if (!ok) {
        failed = true;
        return Fd();
    }
    return fd;
#else
    (void)folder;
    (void)content;
    (void)old;
    return Fd();
#endif
}

// Gives the unnamed file a temporary name in the folder.
bool linkUnnamed(int fd, const fs::path& temp) {
    if (retried([&] { return ::linkat(fd, "", AT_FDCWD, temp.c_str(), AT_EMPTY_PATH); }) == 0) {
        return true;
    }
    if (errno == EEXIST) return false;
    // AT_EMPTY_PATH needs a privilege; the /proc name of the descriptor does not.
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    return retried([&] {
               return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW);
           }) == 0;
}

// A regular file opened for reading, with what fstat said of it at open.
Fd openRegular(const fs::path& path, struct stat& st) {
    // O_NONBLOCK: opening a FIFO must not wait for a writer; O_NOCTTY: a terminal named
    // here must not become ours.
    Fd fd(retried(
        [&] { return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC); }));
    if (!fd) {
        // A socket cannot be opened at all; say what it is rather than ENXIO's words.
        if (errno == ENXIO) throwNotRegular(path);
        throwOpenError(path, std::strerror(errno));
    }
    if (::fstat(fd.get(), &st) != 0) throwOpenError(path, std::strerror(errno));
    if (S_ISDIR(st.st_mode)) throwOpenError(path, std::strerror(EISDIR));
    if (!S_ISREG(st.st_mode)) throwNotRegular(path);
    return fd;
}

// Up to `size` bytes into buffer; fewer when the file ends sooner.
std::size_t readUpTo(int fd, const fs::path& path, char* buffer, std::size_t size) {
    std::size_t used = 0;
    while (used < size) {
        const ssize_t got = retried([&] { return ::read(fd, buffer + used, size - used); });
        if (got == 0) break;
        if (got < 0) throwOpenError(path, std::strerror(errno));
        used += static_cast<std::size_t>(got);
    }
    return used;
}

class PosixEnv : public Env {
public:
    FileBytes readFile(const fs::path& path) override {
        struct stat st {};
        const Fd fd = openRegular(path, st);

        FileBytes result;
        result.stamp = stampOf(st);
        // Only what the file held at open: one that grows meanwhile ends here, one that
        // shrinks ends sooner.
        result.bytes.resize(static_cast<std::size_t>(result.stamp.size));
        result.bytes.resize(readUpTo(fd.get(), path, result.bytes.data(), result.bytes.size()));
        return result;
    }

    std::optional<std::size_t> readFileInto(const fs::path& path, char* buffer,
                                            std::size_t room) override {
        struct stat st {};
        const Fd fd = openRegular(path, st);
        const std::uint64_t size = stampOf(st).size;
        if (size > room) return std::nullopt;
        return readUpTo(fd.get(), path, buffer, static_cast<std::size_t>(size));
    }

    void createIfMissing(const fs::path& path) override {
        Fd fd(retried([&] {
            return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
        }));
        if (fd || errno == EEXIST) return;
        throw FileCreateError(pathText(path), std::strerror(errno));
    }

    bool replaceFile(const fs::path& path, std::string_view content) override {
        // Decide the file to replace: the path itself, or the regular file its link names.
        fs::path target = path;
        struct stat st {};
        bool exists = retried([&] { return ::stat(path.c_str(), &st); }) == 0;
        if (exists) {
            if (!S_ISREG(st.st_mode)) return false;
            struct stat link {};
            if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
                char* resolved = ::realpath(path.c_str(), nullptr);
                if (!resolved) return false;
                target = resolved;
                std::free(resolved);
            }
            if (!writable(target, st)) return false;
        } else {
            // Missing: only a plain name may be created, never the end of a dangling link.
            struct stat link {};
            if (errno != ENOENT || ::lstat(path.c_str(), &link) == 0) return false;
        }

        fs::path folder = target.parent_path();
        if (folder.empty()) folder = ".";
        const std::string prefix = tempPrefix(target);
        const struct stat* old = exists ? &st : nullptr;

        // The long part, writing and flushing, happens in a file without a name, so that
        // a kill leaves nothing behind.
        bool failed = false;
        Fd unnamed = writeUnnamed(folder, content, old, failed);
        if (failed) return false;

        const FolderLock lock(folder);
        if (lock.held()) removeStaleTemps(lock, prefix);

        fs::path temp;
        Fd named;
        bool linked = false;
        for (int attempt = 0; attempt < 100 && !linked; ++attempt) {
            temp = folder / (prefix + tempSuffix());
            if (unnamed) {
                linked = linkUnnamed(unnamed.get(), temp);
                if (!linked && errno != EEXIST) return false;
            } else {
                named.reset(retried([&] {
                    return ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
                }));
                linked = static_cast<bool>(named);
                if (!linked && errno != EEXIST) return false;
            }
        }
        if (!linked) return false;

        bool ok = true;
        if (named) {
            ok = writeAll(named.get(), content) && (!old || takeOver(named.get(), *old)) &&
                 retried([&] { return ::fsync(named.get()); }) == 0;
            ok = named.close() && ok;
        }
        if (ok) ok = retried([&] { return ::rename(temp.c_str(), target.c_str()); }) == 0;
        if (!ok) {
            ::unlink(temp.c_str());
            return false;
        }
        // Make the rename itself durable; the file is already complete either way.
        if (lock.folderFd() >= 0) ::fsync(lock.folderFd());
        return true;
    }

    void removeStaleTemporaries(const fs::path& path) override {
        fs::path target = path;
        if (char* resolved = ::realpath(path.c_str(), nullptr)) {
            target = resolved;
            std::free(resolved);
        }
        fs::path folder = target.parent_path();
        if (folder.empty()) folder = ".";
        const FolderLock lock(folder);
        if (lock.held()) removeStaleTemps(lock, tempPrefix(target));
    }

    bool isWritable(const fs::path& path) override {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && writable(path, st);
    }

    FileStamp stamp(const fs::path& path) override {
        struct stat st {};
        if (retried([&] { return ::stat(path.c_str(), &st); }) != 0) return FileStamp();
        return stampOf(st);
    }

    std::vector<fs::path> folderNames(const fs::path& folder) override {
        std::vector<fs::path> names;
        DIR* dir = ::opendir(folder.c_str());
        if (!dir) return names;
        while (const dirent* entry = ::readdir(dir)) {
            const std::string_view name = entry->d_name;
            if (name != "." && name != "..") names.emplace_back(std::string(name));
        }
        ::closedir(dir);
        return names;
    }

    bool createFolderWith(const fs::path& folder, const std::vector<NamedBytes>& files) override {
        struct stat st {};
        if (::lstat(folder.c_str(), &st) == 0) return false;
        const auto fail = [&](const fs::path& what, int error) {
            throw FileCreateError(pathText(what), std::strerror(error));
        };
        const fs::path parent = folder.parent_path();
        // The parents one by one, as the user's data home may not exist yet.
        fs::path made;
        for (const fs::path& part : parent) {
            made /= part;
            if (retried([&] { return ::mkdir(made.c_str(), 0700); }) != 0 && errno != EEXIST) {
                fail(made, errno);
            }
        }
        std::string pattern =
            (parent / ("." + folder.filename().string() + ".tmp-XXXXXX")).string();
        if (!::mkdtemp(pattern.data())) fail(parent, errno);
        const fs::path temp = pattern;
        // From here on whatever fails takes the temporary folder with it.
        std::vector<fs::path> written;
        const auto discard = [&](const fs::path& what, int error) {
            for (const fs::path& file : written) ::unlink(file.c_str());
            ::rmdir(temp.c_str());
            fail(what, error);
        };
        for (const auto& [name, bytes] : files) {
            const fs::path path = temp / name;
            Fd fd(retried([&] {
                return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC,
                              0644);
            }));
            if (!fd) discard(folder / name, errno);
            written.push_back(path);
            if (!writeAll(fd.get(), bytes) || retried([&] { return ::fsync(fd.get()); }) != 0 ||
                !fd.close()) {
                discard(folder / name, errno);
            }
        }
        {
            Fd dir(::open(temp.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
            if (dir) retried([&] { return ::fsync(dir.get()); });
        }
        // Only into a place that is still free: another start may have made the folder.
        int renamed = retried([&] {
            return ::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, folder.c_str(), RENAME_NOREPLACE);
        });
        if (renamed != 0 && (errno == EINVAL || errno == ENOSYS)) {
            // A file system without that flag: a plain rename, which still refuses a
            // folder with files in it.
            if (::lstat(folder.c_str(), &st) == 0) {
                errno = EEXIST;
            } else {
                renamed = retried([&] { return ::rename(temp.c_str(), folder.c_str()); });
            }
        }
        if (renamed != 0) {
            const int error = errno;
            if (error == EEXIST || error == ENOTEMPTY || ::lstat(folder.c_str(), &st) == 0) {
                for (const fs::path& file : written) ::unlink(file.c_str());
                ::rmdir(temp.c_str());
                return false;
            }
            discard(folder, error);
        }
        Fd up(::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (up) retried([&] { return ::fsync(up.get()); });
        return true;
    }

    std::optional<std::uint64_t> availableMemory() override {
        const std::optional<std::uint64_t> machine = memAvailable();
        // A container's limit is often far below the machine's free memory.
        const std::optional<std::string> self = readSystemFile("/proc/self/cgroup");
        const std::optional<std::uint64_t> group =
            self ? cgroupMemoryRoom(*self, "/sys/fs/cgroup") : std::nullopt;
        if (machine && group) return std::min(*machine, *group);
        return machine ? machine : group;
    }

    unsigned usableProcessors() override {
        // A fixed set is enough for up to 1024 processors; past that the call fails and
        // the machine's count stands in.
        cpu_set_t set;
        CPU_ZERO(&set);
        if (::sched_getaffinity(0, sizeof set, &set) == 0) {
            const int count = CPU_COUNT(&set);
            if (count > 0) return static_cast<unsigned>(count);
        }
        return std::max(1u, std::thread::hardware_concurrency());
    }

    std::optional<fs::path> executableFolder() override {
        // The link's bytes as they are: a folder name need not be valid in any encoding.
        std::string buffer(PATH_MAX, '\0');
        for (;;) {
            const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
            if (n < 0) return std::nullopt;
            if (static_cast<std::size_t>(n) < buffer.size()) {
                buffer.resize(static_cast<std::size_t>(n));
                break;
            }
            buffer.resize(buffer.size() * 2);
        }
        const fs::path exe(buffer);
        if (!exe.is_absolute() || !exe.has_parent_path()) return std::nullopt;
        return exe.parent_path();
    }
};

}  // namespace

Env& systemEnv() {
    static PosixEnv env;
    return env;
}

}  // namespace ravelo
