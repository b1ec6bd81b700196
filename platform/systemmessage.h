// The system's words for a Windows error code, as its own dialogs show them: without the
// closing full stop and line break. Windows only.
#pragma once

#include <string>

namespace ravelo {

std::string systemMessage(unsigned long code);  // code: a DWORD from GetLastError()

}  // namespace ravelo
