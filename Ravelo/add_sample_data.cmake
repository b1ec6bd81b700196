# cmake -DSAMPLE_DIR=<folder with 36.dat and set.ini> -DDATA_FOLDER=<folder> -P add_sample_data.cmake
# A data folder made here starts with the sample and its set.ini (36 as 6 x 6, interval),
# so a first start shows the sample's table. An existing folder only gets 36.dat back
# when it has none; a user's draws and set.ini are never replaced or added to.
set(new_folder FALSE)
if(NOT EXISTS "${DATA_FOLDER}")
  set(new_folder TRUE)
  file(MAKE_DIRECTORY "${DATA_FOLDER}")
endif()
if(EXISTS "${SAMPLE_DIR}/36.dat" AND NOT EXISTS "${DATA_FOLDER}/36.dat")
  file(COPY "${SAMPLE_DIR}/36.dat" DESTINATION "${DATA_FOLDER}")
endif()
if(new_folder AND EXISTS "${SAMPLE_DIR}/set.ini")
  file(COPY "${SAMPLE_DIR}/set.ini" DESTINATION "${DATA_FOLDER}")
endif()
