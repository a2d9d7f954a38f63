# Helpers shared by the subsystem folders.
#
# movik_library(<target> [DEPS <libs...>])
#   A static library of every .cpp/.h under the current folder except tests/.
# movik_tests(<target> LABEL <label> [DEPS <libs...>])
#   A GoogleTest program of tests/*.cpp, registered with CTest under the label.
# movik_fuzz_targets(DEPS <libs...>)
#   With MOVIK_FUZZ, one libFuzzer program per fuzz/*Fuzz.cpp (XyzFuzz.cpp -> fuzz_xyz); each
#   writes its seed corpus into <build>/fuzz-seeds/<target> when it is built.

function(movik_library target)
  cmake_parse_arguments(A "" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER srcs EXCLUDE REGEX "/(tests|fuzz)/")
  foreach(ex IN LISTS A_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "${ex}")
  endforeach()
  if(NOT srcs)
    # A folder whose code has not arrived yet still gives its dependants a target.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${A_DEPS})
    return()
  endif()
  add_library(${target} STATIC ${srcs})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${A_DEPS})
endfunction()

function(movik_tests target)
  cmake_parse_arguments(A "" "LABEL" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.h)
  if(NOT srcs)
    return()
  endif()
  add_executable(${target} ${srcs})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE ${A_DEPS} GTest::gmock GTest::gtest_main Threads::Threads)
  target_compile_definitions(${target} PRIVATE
    MOVIK_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    MOVIK_BINARY_DIR="${PROJECT_BINARY_DIR}"
    MOVIK_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/tests/fixtures")
  target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/TestProfile.cpp)
  if(MOVIK_SANITIZE)
    target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/LsanSuppressions.cpp)
  endif()
  # The sanitizer stage builds only the test programs it runs (movik_checked_tests).
  if(NOT A_LABEL IN_LIST MOVIK_UNCHECKED_LABELS)
    if(NOT TARGET movik_checked_tests)
      add_custom_target(movik_checked_tests)
    endif()
    add_dependencies(movik_checked_tests ${target})
  endif()
  # Tests read and write settings in a profile of their own, never the user's (and each test
  # program in a folder of its own below it).
  gtest_discover_tests(${target}
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS ${A_LABEL} ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
               ENVIRONMENT_MODIFICATION "XDG_CONFIG_HOME=set:${PROJECT_BINARY_DIR}/test-profile")
endfunction()

function(movik_fuzz_targets)
  if(NOT MOVIK_FUZZ)
    return()
  endif()
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/*Fuzz.cpp)
  foreach(src IN LISTS srcs)
    get_filename_component(base ${src} NAME_WE)
    string(REGEX REPLACE "Fuzz$" "" base ${base})
    string(REGEX REPLACE "([a-z0-9])([A-Z])" "\\1_\\2" base ${base})
    string(TOLOWER "fuzz_${base}" target)
    add_executable(${target} ${src})
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PRIVATE movik_fuzz_support ${A_DEPS})
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
    set(seeds ${PROJECT_BINARY_DIR}/fuzz-seeds/${target})
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E rm -rf ${seeds}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${seeds}
      COMMAND ${CMAKE_COMMAND} -E env MOVIK_FUZZ_SEEDS=${seeds} MOVIK_SOURCE_DIR=${PROJECT_SOURCE_DIR}
              XDG_CONFIG_HOME=${PROJECT_BINARY_DIR}/fuzz-profile $<TARGET_FILE:${target}>
      VERBATIM)
    set_property(GLOBAL APPEND PROPERTY MOVIK_FUZZ_TARGETS ${target})
  endforeach()
endfunction()
