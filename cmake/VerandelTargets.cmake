# One library per source folder. The folder's sources are globbed so that a new
# file needs no edit here; a folder that holds only headers becomes an
# interface library.
function(verandel_add_library name)
  cmake_parse_arguments(ARG "" "" "PUBLIC_LIBRARIES;PRIVATE_LIBRARIES" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c
       ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${VERANDEL_SOURCE_ROOT})
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBRARIES} PRIVATE ${ARG_PRIVATE_LIBRARIES})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${VERANDEL_SOURCE_ROOT})
    target_link_libraries(${name} INTERFACE ${ARG_PUBLIC_LIBRARIES} ${ARG_PRIVATE_LIBRARIES})
  endif()
endfunction()

# Display tests run with Mesa's shader cache off. They start with a cold cache (the program's
# tests in throwaway homes), so it only adds writes, and Mesa makes them on threads of the lowest
# priority that a drawing call can end up waiting for: beside busy loops, that held a frame back
# for minutes.
set(VERANDEL_DISPLAY_TEST_ENVIRONMENT "MESA_SHADER_CACHE_DISABLE=set:true")

# Tests of one source folder: files named *_test.cpp need no display and run
# with Qt's offscreen platform; files named *_gltest.cpp open real windows and
# run on the X display that scripts/test starts, one at a time, since windows
# that overlap on a shared display take each other's input. DISPLAY_PROPERTIES adds test
# properties to the display tests (RUN_SERIAL TRUE for tests that move the
# shared X pointer). APPLICATION labels the display tests "application_display": tests of the
# program's own windows (the application object, its gallery and interface),
# which scripts/test runs under the sanitizers too.
function(verandel_add_tests prefix)
  cmake_parse_arguments(ARG "APPLICATION" "" "LIBRARIES;DISPLAY_PROPERTIES" ${ARGN})
  file(GLOB offscreen CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  file(GLOB display CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_gltest.cpp)
  file(GLOB helpers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/test_*.cpp)
  if(offscreen)
    _verandel_test_executable(${prefix}_tests "${offscreen};${helpers}" "${ARG_LIBRARIES}")
    gtest_discover_tests(${prefix}_tests DISCOVERY_MODE PRE_TEST
                         PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 600)
  endif()
  if(display)
    # One label: the test discovery flattens a list of them. Both hold "display".
    set(label display)
    if(ARG_APPLICATION)
      set(label application_display)
    endif()
    _verandel_test_executable(${prefix}_gltests "${display};${helpers}" "${ARG_LIBRARIES}")
    gtest_discover_tests(${prefix}_gltests DISCOVERY_MODE PRE_TEST
                         PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=xcb"
                                    ENVIRONMENT_MODIFICATION ${VERANDEL_DISPLAY_TEST_ENVIRONMENT}
                                    LABELS ${label} TIMEOUT 600
                                    RESOURCE_LOCK x_display ${ARG_DISPLAY_PROPERTIES})
  endif()
endfunction()

function(_verandel_test_executable name sources libraries)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${libraries} test_support)
  target_compile_definitions(${name} PRIVATE
    VERANDEL_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data"
    VERANDEL_SOURCE_DATA_DIR="${PROJECT_SOURCE_DIR}/data"
    VERANDEL_TEST_OUTPUT_DIR="${CMAKE_BINARY_DIR}/test-output")
endfunction()
