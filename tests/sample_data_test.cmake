# cmake -DSCRIPT=<add_sample_data.cmake> -DSAMPLE_DIR=<data> -DWORK=<scratch> -P sample_data_test.cmake
# The build's data folder beside the program: a new one gets the sample and its set.ini,
# an existing one only its missing 36.dat, and nothing there is ever replaced.
file(REMOVE_RECURSE "${WORK}")
file(SHA256 "${SAMPLE_DIR}/36.dat" sample_draws)
file(SHA256 "${SAMPLE_DIR}/set.ini" sample_settings)

function(prepare folder)
  execute_process(COMMAND ${CMAKE_COMMAND} -DSAMPLE_DIR=${SAMPLE_DIR} -DDATA_FOLDER=${folder}
    -P ${SCRIPT} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "add_sample_data.cmake failed on ${folder}")
  endif()
endfunction()

# expect(<folder> <file> <SHA-256 of the content>|MISSING)
function(expect folder name content)
  if(content STREQUAL "MISSING")
    if(EXISTS "${folder}/${name}")
      message(FATAL_ERROR "${folder}/${name} should not exist")
    endif()
    return()
  endif()
  if(NOT EXISTS "${folder}/${name}")
    message(FATAL_ERROR "${folder}/${name} is missing")
  endif()
  file(SHA256 "${folder}/${name}" actual)
  if(NOT actual STREQUAL content)
    message(FATAL_ERROR "${folder}/${name} was changed")
  endif()
endfunction()

prepare(${WORK}/new)
expect(${WORK}/new 36.dat ${sample_draws})
expect(${WORK}/new set.ini ${sample_settings})
prepare(${WORK}/new)  # again: the same
expect(${WORK}/new set.ini ${sample_settings})

file(MAKE_DIRECTORY ${WORK}/emptied)
prepare(${WORK}/emptied)
expect(${WORK}/emptied 36.dat ${sample_draws})
expect(${WORK}/emptied set.ini MISSING)

set(own_settings "[Ravelo]\r\nX=10\r\n")
set(own_draws "2024001 01\r\n")
file(WRITE ${WORK}/own/set.ini "${own_settings}")
file(WRITE ${WORK}/own/36.dat "${own_draws}")
string(SHA256 own_settings "${own_settings}")
string(SHA256 own_draws "${own_draws}")
prepare(${WORK}/own)
expect(${WORK}/own 36.dat ${own_draws})
expect(${WORK}/own set.ini ${own_settings})

file(REMOVE_RECURSE "${WORK}")
