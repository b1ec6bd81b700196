// The Env of Windows. File names stay wide throughout (path::c_str() is UTF-16 here), so
// a data folder with a Chinese name works whatever the system's ANSI code page.
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "env.h"
#include "errors.h"
#include "systemmessage.h"
#include "tempname.h"

namespace ravelo {

namespace fs = std::filesystem;

namespace {

class Handle {
public:
    explicit Handle(HANDLE h = INVALID_HANDLE_VALUE) : h_(h) {}
    ~Handle() { close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return h_; }
    explicit operator bool() const { return h_ != INVALID_HANDLE_VALUE; }
    void reset(HANDLE h) {
        close();
        h_ = h;
    }
    bool close() {
        const HANDLE h = h_;
        h_ = INVALID_HANDLE_VALUE;
        return h == INVALID_HANDLE_VALUE || ::CloseHandle(h);
    }

private:
    HANDLE h_;
};

std::string utf8(std::wstring_view wide) {
    const int units = static_cast<int>(wide.size());
    const int n =
        ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), units, nullptr, 0, nullptr, nullptr);
    std::string out(n > 0 ? static_cast<std::size_t>(n) : 0, '\0');
    if (n > 0)
        ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), units, out.data(), n, nullptr, nullptr);
    return out;
}

}  // namespace

std::string systemMessage(DWORD code) {
    wchar_t* buffer = nullptr;
    const DWORD n = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text(buffer ? buffer : L"", n);
    if (buffer) ::LocalFree(buffer);
    while (!text.empty() && (text.back() <= L' ' || text.back() == L'.')) text.pop_back();
    if (text.empty()) return "System error " + std::to_string(code);
    return utf8(text);
}

namespace {

[[noreturn]] void throwOpenError(const fs::path& path, const std::string& reason) {
    throw FileOpenError(pathText(path), reason);
}

[[noreturn]] void throwNotRegular(const fs::path& path) {
    throw FileOpenError::notRegularFile(pathText(path));
}

std::int64_t nanosecondsSince1970(const FILETIME& t) {
    constexpr std::int64_t k1601To1970 = 116444736000000000;  // in 100 ns
    const std::int64_t ticks = static_cast<std::int64_t>(
        static_cast<std::uint64_t>(t.dwHighDateTime) << 32 | t.dwLowDateTime);
    return (ticks - k1601To1970) * 100;
}

// Opens what the path names, following links, without reading it: a folder or a device
// opens too, so that it can be told apart.
Handle openForInfo(const fs::path& path) {
    return Handle(::CreateFileW(path.c_str(), 0,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}

// A file on disk, not a folder: what POSIX calls a regular file. A console, a pipe or a
// device such as NUL is of another type and is never read.
bool isRegular(HANDLE h, const BY_HANDLE_FILE_INFORMATION& info) {
    return ::GetFileType(h) == FILE_TYPE_DISK &&
           (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

FileStamp stampOf(HANDLE h, const BY_HANDLE_FILE_INFORMATION& info) {
    FileStamp s;
    s.exists = true;
    s.device = info.dwVolumeSerialNumber;
    s.inode = static_cast<std::uint64_t>(info.nFileIndexHigh) << 32 | info.nFileIndexLow;
    s.size = static_cast<std::uint64_t>(info.nFileSizeHigh) << 32 | info.nFileSizeLow;
    s.mtimeNs = nanosecondsSince1970(info.ftLastWriteTime);
    // The change time (what POSIX calls ctime) moves with every write, whatever a tool
    // puts back as the write time; where the file system has none, the creation time.
    FILE_BASIC_INFO basic{};
    if (::GetFileInformationByHandleEx(h, FileBasicInfo, &basic, sizeof basic) &&
        basic.ChangeTime.QuadPart != 0) {
        FILETIME change;
        change.dwLowDateTime = static_cast<DWORD>(basic.ChangeTime.QuadPart);
        change.dwHighDateTime = static_cast<DWORD>(basic.ChangeTime.QuadPart >> 32);
        s.ctimeNs = nanosecondsSince1970(change);
    } else {
        s.ctimeNs = nanosecondsSince1970(info.ftCreationTime);
    }
    s.regular = isRegular(h, info);
    return s;
}

bool writeAll(HANDLE h, std::string_view data) {
    while (!data.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(data.size(), 1 << 30));
        DWORD written = 0;
        if (!::WriteFile(h, data.data(), chunk, &written, nullptr) || written == 0) return false;
        data.remove_prefix(written);
    }
    return true;
}

bool setDeleteOnClose(HANDLE h, bool on) {
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = on;
    return ::SetFileInformationByHandle(h, FileDispositionInfo, &disposition, sizeof disposition);
}

// Renames the open file over the target, atomically, keeping it open so that no one else
// can delete or change it in between.
bool renameOver(HANDLE h, const fs::path& target) {
    const std::wstring name = target.wstring();
    std::vector<unsigned char> buffer(sizeof(FILE_RENAME_INFO) + name.size() * sizeof(wchar_t));
    auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    info->ReplaceIfExists = TRUE;
    info->RootDirectory = nullptr;
    info->FileNameLength = static_cast<DWORD>(name.size() * sizeof(wchar_t));
    std::memcpy(info->FileName, name.data(), name.size() * sizeof(wchar_t));
    return ::SetFileInformationByHandle(h, FileRenameInfo, info, static_cast<DWORD>(buffer.size()));
}

// Removes the temporaries "<name>.tmp-XXXXXX" that earlier writers killed in the middle
// left behind. A live writer holds its temporary open without sharing, so the deletion
// of that one fails and it stays.
void removeStaleTemps(const fs::path& folder, const std::wstring& prefix) {
    WIN32_FIND_DATAW found;
    const fs::path pattern = folder / (prefix + L"*");
    const HANDLE search = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found,
                                             FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        const bool file = (found.dwFileAttributes &
                           (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0;
        if (file && isTempName(found.cFileName, prefix)) {
            ::DeleteFileW((folder / found.cFileName).c_str());
        }
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
}

// The file a link names, for replacing it in its own folder.
std::optional<fs::path> finalPath(HANDLE h) {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n =
            ::GetFinalPathNameByHandleW(h, buffer.data(), static_cast<DWORD>(buffer.size()),
                                        FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (n == 0) return std::nullopt;
        if (n < buffer.size()) {
            buffer.resize(n);
            return fs::path(buffer);
        }
        buffer.resize(n);
    }
}

// What replaceFile replaces: the path itself, or the regular file its link names, with the
// attributes the new file keeps; nothing when the path may not be replaced.
struct Target {
    fs::path path;
    bool exists = false;
    DWORD attributes = FILE_ATTRIBUTE_NORMAL;
};

std::optional<Target> targetOf(const fs::path& path) {
    Target t;
    t.path = path;
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        // Missing may be made; a missing folder or a bad name may not.
        if (::GetLastError() != ERROR_FILE_NOT_FOUND) return std::nullopt;
        return t;
    }
    t.exists = true;
    const Handle h = openForInfo(path);  // a dangling link fails here
    BY_HANDLE_FILE_INFORMATION info;
    if (!h || !::GetFileInformationByHandle(h.get(), &info) || !isRegular(h.get(), info)) {
        return std::nullopt;
    }
    if (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) return std::nullopt;
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        const std::optional<fs::path> resolved = finalPath(h.get());
        if (!resolved) return std::nullopt;
        t.path = *resolved;
    }
    t.attributes =
        info.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                 FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
    if (t.attributes == 0) t.attributes = FILE_ATTRIBUTE_NORMAL;
    return t;
}

class WindowsEnv : public Env {
public:
    FileBytes readFile(const fs::path& path) override {
        // Opening never waits here; the type check comes before any read, so a console or
        // a pipe named in place of a draw file is never read from. A folder refuses the
        // open itself, in the system's words.
        Handle h(::CreateFileW(path.c_str(), GENERIC_READ,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
        if (!h) throwOpenError(path, systemMessage(::GetLastError()));
        BY_HANDLE_FILE_INFORMATION info;
        if (::GetFileType(h.get()) != FILE_TYPE_DISK) throwNotRegular(path);
        if (!::GetFileInformationByHandle(h.get(), &info)) {
            throwOpenError(path, systemMessage(::GetLastError()));
        }
        if (!isRegular(h.get(), info)) throwNotRegular(path);

        FileBytes result;
        result.stamp = stampOf(h.get(), info);
        // Only what the file held at open: one that grows meanwhile ends here, one that
        // shrinks ends sooner.
        result.bytes.resize(static_cast<std::size_t>(result.stamp.size));
        std::size_t used = 0;
        while (used < result.bytes.size()) {
            const DWORD want =
                static_cast<DWORD>(std::min<std::size_t>(result.bytes.size() - used, 1 << 30));
            DWORD got = 0;
            if (!::ReadFile(h.get(), &result.bytes[used], want, &got, nullptr)) {
                throwOpenError(path, systemMessage(::GetLastError()));
            }
            if (got == 0) break;
            used += got;
        }
        result.bytes.resize(used);
        return result;
    }

    void createIfMissing(const fs::path& path) override {
        Handle h(::CreateFileW(path.c_str(), GENERIC_WRITE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (h) return;
        const DWORD error = ::GetLastError();
        // Whatever is there already (a file, a folder, a link) is kept as it is.
        if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ||
            ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) {
            return;
        }
        throw FileCreateError(pathText(path), systemMessage(error));
    }

    void removeStaleTemporaries(const fs::path& path) override {
        const std::optional<Target> found = targetOf(path);
        const fs::path target = found ? found->path : path;
        fs::path folder = target.parent_path();
        if (folder.empty()) folder = L".";
        removeStaleTemps(folder, tempPrefix(target));
    }

    bool replaceFile(const fs::path& path, std::string_view content) override {
        const std::optional<Target> found = targetOf(path);
        if (!found) return false;
        const fs::path& target = found->path;
        const DWORD keptAttributes = found->attributes;

        fs::path folder = target.parent_path();
        if (folder.empty()) folder = L".";
        const std::wstring prefix = tempPrefix(target);
        removeStaleTemps(folder, prefix);

        // Unshared and marked for deletion while it is written: if we are killed, the
        // system deletes it with our last handle, so nothing is left behind.
        fs::path temp;
        Handle h;
        for (int attempt = 0; attempt < 100 && !h; ++attempt) {
            temp = folder / (prefix + tempSuffix());
            h.reset(::CreateFileW(temp.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                                  keptAttributes, nullptr));
            if (!h && ::GetLastError() != ERROR_FILE_EXISTS) return false;
        }
        if (!h) return false;
        const auto discard = [&] {
            if (!setDeleteOnClose(h.get(), true)) {
                h.close();
                ::DeleteFileW(temp.c_str());
            }
            return false;
        };
        const bool marked = setDeleteOnClose(h.get(), true);
        if (!writeAll(h.get(), content) || !::FlushFileBuffers(h.get()) ||
            (marked && !setDeleteOnClose(h.get(), false))) {
            return discard();
        }

        if (renameOver(h.get(), target)) {
            // The rename itself durable; the content is already.
            ::FlushFileBuffers(h.get());
            return h.close();
        }
        // File systems without renaming an open file: a rename by name, written through.
        h.close();
        if (::MoveFileExW(temp.c_str(), target.c_str(),
                          MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            return true;
        }
        ::DeleteFileW(temp.c_str());
        return false;
    }

    bool isWritable(const fs::path& path) override {
        const std::optional<Target> found = targetOf(path);
        return found && found->exists;
    }

    FileStamp stamp(const fs::path& path) override {
        const Handle h = openForInfo(path);
        BY_HANDLE_FILE_INFORMATION info;
        if (!h) return FileStamp();
        if (!::GetFileInformationByHandle(h.get(), &info)) {
            FileStamp s;  // there, but no file on disk: a device
            s.exists = true;
            return s;
        }
        return stampOf(h.get(), info);
    }

    std::vector<fs::path> folderNames(const fs::path& folder) override {
        std::vector<fs::path> names;
        WIN32_FIND_DATAW found;
        const fs::path pattern = folder / L"*";
        const HANDLE search = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found,
                                                 FindExSearchNameMatch, nullptr, 0);
        if (search == INVALID_HANDLE_VALUE) return names;
        do {
            const std::wstring_view name = found.cFileName;
            if (name != L"." && name != L"..") names.emplace_back(std::wstring(name));
        } while (::FindNextFileW(search, &found));
        ::FindClose(search);
        return names;
    }

    bool createFolderWith(const fs::path& folder, const std::vector<NamedBytes>& files) override {
        if (::GetFileAttributesW(folder.c_str()) != INVALID_FILE_ATTRIBUTES) return false;
        const auto fail = [&](const fs::path& what, DWORD error) {
            throw FileCreateError(pathText(what), systemMessage(error));
        };
        const fs::path parent = folder.parent_path();
        fs::path made;
        for (const fs::path& part : parent) {
            made /= part;
            if (!made.has_relative_path()) continue;  // the drive
            if (!::CreateDirectoryW(made.c_str(), nullptr) &&
                ::GetLastError() != ERROR_ALREADY_EXISTS) {
                fail(made, ::GetLastError());
            }
        }
        fs::path temp;
        bool created = false;
        for (int attempt = 0; attempt < 100 && !created; ++attempt) {
            temp = parent / (L"." + folder.filename().wstring() + L".tmp-" + tempSuffix());
            created = ::CreateDirectoryW(temp.c_str(), nullptr);
            if (!created && ::GetLastError() != ERROR_ALREADY_EXISTS)
                fail(parent, ::GetLastError());
        }
        if (!created) fail(parent, ERROR_ALREADY_EXISTS);
        std::vector<fs::path> written;
        const auto discard = [&](const fs::path& what, DWORD error) {
            for (const fs::path& file : written) ::DeleteFileW(file.c_str());
            ::RemoveDirectoryW(temp.c_str());
            fail(what, error);
        };
        for (const auto& [name, bytes] : files) {
            const fs::path path = temp / name;
            Handle h(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                   FILE_ATTRIBUTE_NORMAL, nullptr));
            if (!h) discard(folder / name, ::GetLastError());
            written.push_back(path);
            if (!writeAll(h.get(), bytes) || !::FlushFileBuffers(h.get()) || !h.close()) {
                discard(folder / name, ::GetLastError());
            }
        }
        // Without MOVEFILE_REPLACE_EXISTING the move refuses a folder that is there now.
        if (!::MoveFileExW(temp.c_str(), folder.c_str(), MOVEFILE_WRITE_THROUGH)) {
            const DWORD error = ::GetLastError();
            if (::GetFileAttributesW(folder.c_str()) != INVALID_FILE_ATTRIBUTES) {
                for (const fs::path& file : written) ::DeleteFileW(file.c_str());
                ::RemoveDirectoryW(temp.c_str());
                return false;
            }
            discard(folder, error);
        }
        return true;
    }

    std::optional<std::uint64_t> availableMemory() override {
        MEMORYSTATUSEX status{};
        status.dwLength = sizeof status;
        if (!::GlobalMemoryStatusEx(&status)) return std::nullopt;
        return status.ullAvailPhys;
    }

    unsigned usableProcessors() override {
        // The process mask covers its own processor group; a process spread over several
        // groups reports none and is given the count of all active processors.
        DWORD_PTR process = 0;
        DWORD_PTR system = 0;
        if (::GetProcessAffinityMask(::GetCurrentProcess(), &process, &system) && process != 0) {
            unsigned count = 0;
            for (; process != 0; process &= process - 1) ++count;
            return count;
        }
        const DWORD active = ::GetActiveProcessorCount(ALL_PROCESSOR_GROUPS);
        return active > 0 ? static_cast<unsigned>(active) : 1u;
    }

    std::optional<fs::path> executableFolder() override {
        std::wstring buffer(MAX_PATH, L'\0');
        for (;;) {
            const DWORD n =
                ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
            if (n == 0) return std::nullopt;
            if (n < buffer.size()) {
                buffer.resize(n);
                break;
            }
            buffer.resize(buffer.size() * 2);  // cut short: try a larger buffer
        }
        const fs::path exe(buffer);
        if (!exe.is_absolute() || !exe.has_parent_path()) return std::nullopt;
        return exe.parent_path();
    }
};

}  // namespace

Env& systemEnv() {
    static WindowsEnv env;
    return env;
}

}  // namespace ravelo
