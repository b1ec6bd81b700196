// The system's own words for why a file could not be opened or made, as the error messages
// quote them: the C library's on POSIX, the platform's systemMessage on Windows.
#pragma once

#include <string>

#ifdef _WIN32
#include <windows.h>

#include "systemmessage.h"
#endif

namespace ravelo::testing {

enum class FileProblem { Missing, MissingFolder, Folder };

#ifdef _WIN32

// A folder opened as a file is refused by the open itself, for lack of access.
inline std::string reasonFor(FileProblem problem) {
    switch (problem) {
        case FileProblem::Missing:
            return systemMessage(ERROR_FILE_NOT_FOUND);
        case FileProblem::MissingFolder:
            return systemMessage(ERROR_PATH_NOT_FOUND);
        case FileProblem::Folder:
            break;
    }
    return systemMessage(ERROR_ACCESS_DENIED);
}

#else

inline std::string reasonFor(FileProblem problem) {
    return problem == FileProblem::Folder ? "Is a directory" : "No such file or directory";
}

#endif

}  // namespace ravelo::testing
