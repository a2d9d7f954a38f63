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
  movik_automoc(${target} "${srcs}")
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${A_DEPS})
  movik_pch_kind(kind "${A_DEPS}")
  if(kind STREQUAL "widgets")
    set_property(GLOBAL APPEND PROPERTY MOVIK_WIDGET_LIBS ${target})
  endif()
  movik_pch(${target} ${kind})
  movik_unity(${target})
endfunction()

function(movik_tests target)
  cmake_parse_arguments(A "" "LABEL" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.h)
  if(NOT srcs)
    return()
  endif()
  add_executable(${target} ${srcs})
  movik_automoc(${target} "${srcs}")
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE ${A_DEPS} GTest::gmock GTest::gtest_main Threads::Threads)
  target_compile_definitions(${target} PRIVATE
    MOVIK_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    MOVIK_BINARY_DIR="${PROJECT_BINARY_DIR}"
    MOVIK_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/tests/fixtures")
  target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/TestProfile.cpp)
  # A test program's own code is compiled without optimisation: it checks, it does not compute,
  # and it builds in two thirds of the processor time -O1 takes (half the system time, for the
  # smaller compiler). The libraries it tests keep the build's optimisation.
  if(CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo)$")
    target_compile_options(${target} PRIVATE -O0)
  endif()
  movik_pch_kind(kind "${A_DEPS}")
  # qel's tests use the standard library only, like qel.
  if(NOT A_DEPS STREQUAL "qel")
    if(kind STREQUAL "widgets")
      movik_pch(${target} wtest)
    else()
      movik_pch(${target} test)
    endif()
  endif()
  if(MOVIK_SANITIZE OR MOVIK_FUZZ)
    target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/LsanSuppressions.cpp)
  endif()
  movik_unity(${target})
  # The sanitizer stage builds only the test programs it runs (movik_checked_tests): not the
  # window programs, which the first run covers. It shares its build tree (clang, AddressSanitizer,
  # UndefinedBehaviorSanitizer, coverage) with the fuzz targets, so each library is built once.
  if(NOT A_LABEL IN_LIST MOVIK_UNCHECKED_LABELS AND NOT kind STREQUAL "widgets")
    if(NOT TARGET movik_checked_tests)
      add_custom_target(movik_checked_tests)
    endif()
    add_dependencies(movik_checked_tests ${target})
  endif()
  # Tests read and write settings in a profile of their own, never the user's (TestProfile.cpp):
  # under ctest, each test program's in a folder of its own below the build's.
  gtest_discover_tests(${target}
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS ${A_LABEL} ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
               ENVIRONMENT_MODIFICATION "MOVIK_TEST_PROFILE_ROOT=set:${PROJECT_BINARY_DIR}/test-profile")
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
    movik_automoc(${target} ${src})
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

# Unity builds (MOVIK_UNITY, which the test command turns on): a target's sources are compiled a
# few at a time as one file, so the headers they share are read once per group, not once per
# file. A source's group comes from a hash of its path, so taking one file out (or adding one)
# leaves every other group as it was. Names at file scope (anonymous namespaces, statics) then
# meet the other files' of the group: each file's own are named after it, so that any grouping
# compiles; the few files in UnityAlone.cmake cannot join a group and are compiled on their own,
# as are generated sources and any source without a group. Groups are as large as most targets
# (MOVIK_UNITY_GROUP_SIZE): every group loads the precompiled header once, and on a fresh build
# that load is the dearest part of a small compilation.
option(MOVIK_UNITY "Compile each target's sources in groups (unity build)" OFF)
set(MOVIK_UNITY_GROUP_SIZE 32 CACHE STRING "Mean number of sources per unity group")
include(${CMAKE_CURRENT_LIST_DIR}/UnityAlone.cmake)
function(movik_unity target)
  if(NOT MOVIK_UNITY)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  # A test's fixture in an anonymous namespace is the base of a test class with external linkage;
  # GCC warns of that in an included file, and every file of a group is included. A file of a
  # group is included once only, so the warning has nothing to find there.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
  get_target_property(all ${target} SOURCES)
  set(srcs)
  foreach(src IN LISTS all)
    get_filename_component(src ${src} ABSOLUTE)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${src})
    string(FIND ${src} ${PROJECT_BINARY_DIR}/ generated)
    if(src MATCHES "\\.cpp$" AND generated EQUAL -1 AND NOT rel MATCHES "^\\.\\./"
       AND NOT rel IN_LIST MOVIK_UNITY_ALONE)
      list(APPEND srcs ${src})
    endif()
  endforeach()
  list(LENGTH srcs n)
  math(EXPR groups "(${n} + ${MOVIK_UNITY_GROUP_SIZE} - 1) / ${MOVIK_UNITY_GROUP_SIZE}")
  if(groups LESS 1)
    return()
  endif()
  foreach(src IN LISTS srcs)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${src})
    string(MD5 hash ${rel})
    string(SUBSTRING ${hash} 0 7 hash)
    math(EXPR group "0x${hash} % ${groups}")
    set_source_files_properties(${src} TARGET_DIRECTORY ${target}
                                PROPERTIES UNITY_GROUP ${target}_${group})
  endforeach()
endfunction()

# moc runs only for targets with a class that needs it: an empty moc file is still a compilation
# that loads the precompiled header (77 of 91 targets had nothing for moc).
function(movik_automoc target srcs)
  foreach(src IN LISTS srcs)
    file(STRINGS ${src} hits REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE" LIMIT_COUNT 1)
    if(hits)
      return()
    endif()
  endforeach()
  set_target_properties(${target} PROPERTIES AUTOMOC OFF)
endfunction()

# Precompiled headers. Most of a file's compile time goes into Qt's and GoogleTest's headers, so
# one header set per kind is compiled once per build tree and reused by every target of that kind:
#   core     Qt Core and the standard library          (core libraries)
#   widgets  core + Qt Widgets                          (window libraries)
#   test     core + GoogleTest and GoogleMock           (core test programs)
#   wtest    widgets + GoogleTest and GoogleMock        (window test programs)
# A header set that does not fit a file (other macros) is only slower, never an error. Qt's
# headers define the keywords slots, signals and emit, which no file may use as names.
# MOVIK_PCH=OFF turns them off (for instance to check that every file includes what it uses).
option(MOVIK_PCH "Precompile the Qt, standard and test framework headers" ON)
set(MOVIK_PCH_core <QtCore/QString> <QtCore/QStringList> <QtCore/QByteArray> <QtCore/QList>
    <QtCore/QHash> <QtCore/QMap> <QtCore/QFile> <QtCore/QFileInfo> <QtCore/QDir>
    <QtCore/QObject> <QtCore/QSettings> <QtCore/QTemporaryDir> <QtCore/QRegularExpression>
    <vector> <string> <memory> <functional> <algorithm> <map> <array> <cstdint> <cstring>
    <atomic> <chrono> <mutex> <thread>)
set(MOVIK_PCH_widgets ${MOVIK_PCH_core} <QtWidgets/QApplication> <QtWidgets/QWidget>
    <QtWidgets/QDialog> <QtWidgets/QMainWindow> <QtWidgets/QPushButton> <QtWidgets/QLabel>
    <QtWidgets/QLineEdit> <QtWidgets/QComboBox> <QtWidgets/QMessageBox> <QtGui/QPainter>)
set(MOVIK_PCH_test ${MOVIK_PCH_core} <gtest/gtest.h> <gmock/gmock.h>)
# Qt Test stays out: its headers use a path that differs from target to target.
set(MOVIK_PCH_wtest ${MOVIK_PCH_widgets} <gtest/gtest.h> <gmock/gmock.h>)

function(movik_pch target kind)
  if(NOT MOVIK_PCH)
    return()
  endif()
  # GCC and clang alike take a header set built without a target's own macros (its fixture and
  # folder macros, the Qt modules it links beyond the header set's): a macro the header set does
  # not know only joins it. clang refuses a set built with another value of one of its macros,
  # so the hosts define none that a target could define otherwise.
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "^(GNU|Clang)$")
    return()
  endif()
  set(host movik_pch_${kind})
  if(NOT TARGET ${host})
    add_library(${host} OBJECT ${PROJECT_SOURCE_DIR}/cmake/PchHost.cpp)
    set_target_properties(${host} PROPERTIES AUTOMOC OFF)
    target_link_libraries(${host} PRIVATE Qt6::Core Threads::Threads)
    if(kind MATCHES "widgets|wtest")
      target_link_libraries(${host} PRIVATE Qt6::Widgets Qt6::Gui)
    endif()
    if(kind MATCHES "test")
      target_link_libraries(${host} PRIVATE GTest::gmock GTest::gtest)
      target_compile_definitions(${host} PRIVATE GTEST_HAS_PTHREAD=1)
      # The test programs' optimisation (movik_tests): GCC takes a header set only where both
      # agree on whether they optimise.
      if(CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo)$")
        target_compile_options(${host} PRIVATE -O0)
      endif()
    endif()
    target_precompile_headers(${host} PRIVATE ${MOVIK_PCH_${kind}})
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
      # The timestamp would keep ccache from reusing the files that include the set.
      target_compile_options(${host} PRIVATE -Xclang -fno-pch-timestamp)
    endif()
  endif()
  target_precompile_headers(${target} REUSE_FROM ${host})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-error=invalid-pch)
  endif()
endfunction()

# The kind of a target from what it links: Qt Widgets or a library that links it (the window
# libraries record themselves in MOVIK_WIDGET_LIBS).
function(movik_pch_kind out deps)
  set(kind core)
  get_property(widget_libs GLOBAL PROPERTY MOVIK_WIDGET_LIBS)
  foreach(d IN LISTS deps)
    if(d MATCHES "^(Qt6::Widgets|Qt6::Gui)$" OR d IN_LIST widget_libs)
      set(kind widgets)
    endif()
  endforeach()
  set(${out} ${kind} PARENT_SCOPE)
endfunction()
