# Asks Ninja for every command that building the program target alone runs: each file of the
# data folder must be copied beside the executable, since the program cannot start without it.
#   cmake -DNINJA=... -DBUILD_DIR=... -DSOURCE_DIR=... -P program_brings_data.cmake
execute_process(COMMAND ${NINJA} -C ${BUILD_DIR} -t commands verandel
                RESULT_VARIABLE status OUTPUT_VARIABLE plan ERROR_VARIABLE plan)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "no plan to build the verandel target:\n${plan}")
endif()

file(GLOB_RECURSE data_files RELATIVE ${SOURCE_DIR}/data ${SOURCE_DIR}/data/*)
if(NOT data_files)
  message(FATAL_ERROR "${SOURCE_DIR}/data holds no files")
endif()
set(missing)
foreach(file IN LISTS data_files)
  string(FIND "${plan}" "${BUILD_DIR}/bin/data/${file}" at)
  if(at EQUAL -1)
    list(APPEND missing ${file})
  endif()
endforeach()
if(missing)
  list(JOIN missing "\n  " missing)
  message(FATAL_ERROR "building the verandel target alone does not put these into ${BUILD_DIR}/bin/data:\n  "
                      "${missing}")
endif()
