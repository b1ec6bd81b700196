// The system's own words for why a file could not be opened, as the error messages quote
// them: the C library's on POSIX, FormatMessage's on Windows (without the closing full
// stop, as Windows' own boxes show them).
#pragma once

#include <string>

#ifdef _WIN32
#include <windows.h>

#include <filesystem>
#endif

namespace ravelo::testing {

enum class FileProblem { Missing, Folder };

#ifdef _WIN32

inline std::string systemText(DWORD code) {
    wchar_t* buffer = nullptr;
    const DWORD n = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text(buffer ? buffer : L"", n);
    if (buffer) ::LocalFree(buffer);
    while (!text.empty() && (text.back() <= L' ' || text.back() == L'.')) text.pop_back();
    return std::filesystem::path(text).u8string();
}

// A folder opened as a file is refused by the open itself, for lack of access.
inline std::string reasonFor(FileProblem problem) {
    return systemText(problem == FileProblem::Missing ? ERROR_FILE_NOT_FOUND : ERROR_ACCESS_DENIED);
}

#else

inline std::string reasonFor(FileProblem problem) {
    return problem == FileProblem::Missing ? "No such file or directory" : "Is a directory";
}

#endif

}  // namespace ravelo::testing
