# cmake -DCONFIG=<build>/tests/windows_sources_config.cmake -P tests/windows_sources.cmake
# Compiles the windows' and the program's sources for Windows in syntax-only mode (any
# warning of ours fails; Qt's headers are system headers), then the resource file, whose
# icon and version are read back.
include(${CONFIG})
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

set(flags -std=c++17 -fsyntax-only -Wall -Wextra -Werror)
foreach(definition IN LISTS DEFINITIONS)
  list(APPEND flags -D${definition})
endforeach()
foreach(folder IN LISTS INCLUDES)
  list(APPEND flags -I${folder})
endforeach()
foreach(folder IN LISTS SYSTEM_INCLUDES)
  list(APPEND flags -isystem ${folder})
endforeach()

# The compiler and Qt's headers must see Windows, or the rest would prove nothing.
file(WRITE ${WORK}/is_windows.cpp
  "#include <QtGlobal>\n#if !defined(Q_OS_WIN) || defined(Q_OS_LINUX)\n#error not Windows\n#endif\n")
set(failed "")
foreach(source IN ITEMS ${WORK}/is_windows.cpp LISTS SOURCES)
  execute_process(COMMAND ${COMPILER} ${flags} ${source}
    RESULT_VARIABLE result OUTPUT_VARIABLE said ERROR_VARIABLE said)
  if(NOT result EQUAL 0)
    message("${said}")
    list(APPEND failed ${source})
  endif()
endforeach()
list(LENGTH SOURCES count)
if(failed)
  message(FATAL_ERROR "not compiled for Windows: ${failed}")
endif()
message(STATUS "${count} sources compile for Windows")

if(NOT EXISTS ${ICO})
  message(FATAL_ERROR "no icon file ${ICO}: build the target ravelo_ico")
endif()
execute_process(COMMAND ${WINDRES} --input-format=rc --output-format=coff
  -i ${RC} -o ${WORK}/ravelo.res.o
  RESULT_VARIABLE result ERROR_VARIABLE said)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "windres failed:\n${said}")
endif()
# Read back: the version block with the project's version, and the icon.
execute_process(COMMAND ${WINDRES} --input-format=coff --output-format=rc
  -i ${WORK}/ravelo.res.o RESULT_VARIABLE result OUTPUT_VARIABLE resources ERROR_VARIABLE said)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "windres could not read its output back:\n${said}")
endif()
string(REPLACE "," ", " words "${VERSION_WORDS}")  # as windres writes them back
foreach(expected IN ITEMS "FILEVERSION ${words}" "PRODUCTVERSION ${words}"
                          "VALUE \"ProductVersion\", \"${VERSION}\"" "RT_GROUP_ICON")
  string(FIND "${resources}" "${expected}" at)
  if(at LESS 0)
    string(REGEX REPLACE "0x[0-9a-fA-F]+L?[ ,]*" "" shown "${resources}")  # not the pictures
    message(FATAL_ERROR "the resources lack ${expected}:\n${shown}")
  endif()
endforeach()
# The icon file holds the sizes Explorer picks from, each a PNG.
file(READ ${ICO} header LIMIT 6 HEX)
if(NOT header MATCHES "^00000100")
  message(FATAL_ERROR "${ICO} is not an icon file")
endif()
message(STATUS "resources compiled: version ${VERSION}, icon ${ICO}")
