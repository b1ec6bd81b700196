# cmake -DSAMPLE=<36.dat> -DDATA_FOLDER=<folder> -P add_sample_data.cmake
# Makes the data folder if missing and adds the sample draw file only if the folder has
# no 36.dat yet: a user's draws and set.ini are never replaced.
file(MAKE_DIRECTORY "${DATA_FOLDER}")
get_filename_component(name "${SAMPLE}" NAME)
if(EXISTS "${SAMPLE}" AND NOT EXISTS "${DATA_FOLDER}/${name}")
  file(COPY "${SAMPLE}" DESTINATION "${DATA_FOLDER}")
endif()
