# cmake -DSAMPLE_DIR=<the sample folder> -DDATA_FOLDER=<folder> -P add_sample_data.cmake
# A data folder made here starts with every file of the sample, its settings (36 as 6 x 6,
# interval) among them, so a first start shows the sample's table; the user's folder is
# made the same way at the first start. An existing folder only gets back the sample's
# draw files (*.dat) it lacks; nothing there is replaced, and its settings are left alone.
set(new_folder FALSE)
if(NOT EXISTS "${DATA_FOLDER}")
  set(new_folder TRUE)
  file(MAKE_DIRECTORY "${DATA_FOLDER}")
endif()
if(new_folder)
  file(GLOB sample_files LIST_DIRECTORIES false "${SAMPLE_DIR}/*")
else()
  file(GLOB sample_files LIST_DIRECTORIES false "${SAMPLE_DIR}/*.dat")
endif()
foreach(sample IN LISTS sample_files)
  get_filename_component(name "${sample}" NAME)
  if(NOT EXISTS "${DATA_FOLDER}/${name}")
    file(COPY "${sample}" DESTINATION "${DATA_FOLDER}")
  endif()
endforeach()
