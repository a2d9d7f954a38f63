cmake_minimum_required(VERSION 3.25)
# Fails when a source file includes a header of a folder its own folder may not use: layers
# point downward only. Run as a test: cmake -DSOURCE_DIR=<tree> -P CheckLayers.cmake
#
# Each folder lists the folders below it that its files may include (besides its own). A folder
# is matched by its longest listed prefix, so "editors/text/frame" wins over "editors/text".
# tests/ and fuzz/ folders may include whatever they test; bench/ and journeys/ too.

set(core_base foundation qel model assembler/core assembler ladder link)
set(core pou ladc project taskmgr monitor ${core_base})
# The models of the window areas: Qt Core only, tested without a window.
set(models editors/text editors/text/views editors/ladder editors/variables/core explorer/core
    explorer/library/core online/core toolkit/core)

set(allowed_foundation "")
set(allowed_qel "")
set(allowed_model foundation)
# The assembler's engine uses the standard library only.
set(allowed_assembler/core "")
set(allowed_assembler foundation assembler/core)
set(allowed_link foundation model)
set(allowed_ladder foundation model assembler/core assembler)
set(allowed_pou ${core_base})
set(allowed_ladc ${core_base} pou)
set(allowed_project ${core_base} pou ladc)
set(allowed_taskmgr ${core_base} pou ladc project)
set(allowed_monitor ${core_base} pou ladc project taskmgr)
set(allowed_drivesim foundation model link)
set(allowed_serialports foundation link)

# The window areas' models.
set(allowed_editors/text ${core})
set(allowed_editors/text/views ${core} editors/text)
set(allowed_editors/ladder ${core})
set(allowed_editors/variables/core ${core})
set(allowed_explorer/core ${core})
set(allowed_explorer/library/core ${core} explorer/core ui/core)
set(allowed_online/core ${core})
set(allowed_toolkit/core ${core})
set(allowed_app/core ${core})

# The windows' own floor: languages, drag data, the frame and application interfaces, the
# editor windows' base classes and document templates.
set(allowed_ui/core ${core} explorer/core)
set(allowed_ui ${core} explorer/core ui/core)
set(ui ui ui/core)

# The windows, lowest first.
set(allowed_editors/text/widget ${core} editors/text ${ui})
set(allowed_editors/variables ${core} ${models} ${ui})
set(allowed_monitor/widget ${core} ${models} ${ui})
set(allowed_online ${core} ${models} ${ui})
set(allowed_toolkit ${core} ${models} serialports ${ui})
set(allowed_editors/text/views/widget ${core} ${models} ${ui} editors/text/widget editors/variables monitor/widget)
set(allowed_explorer ${core} ${models} ${ui} editors/variables)
set(allowed_editors/text/frame ${core} ${models} ${ui} editors/text/widget editors/text/views/widget
    editors/variables explorer)
set(allowed_editors/ladder/widget ${core} ${models} ${ui} editors/text/widget editors/text/views/widget
    editors/text/frame editors/variables explorer monitor/widget)
set(allowed_explorer/library ${core} ${models} ${ui} editors/text/widget editors/text/views/widget
    editors/text/frame editors/variables explorer)

# The top: the application, its main frame and the program's start, which installs every window.
set(allowed_app ${core} ${models} ${ui} serialports app/core editors/text/widget editors/text/views/widget
    editors/text/frame editors/variables editors/ladder/widget explorer explorer/library monitor/widget
    online)

set(folders foundation qel model assembler/core assembler link ladder pou ladc project taskmgr monitor drivesim
    serialports ${models} app/core ui/core ui editors/text/widget editors/variables monitor/widget
    online toolkit editors/text/views/widget explorer editors/text/frame editors/ladder/widget
    explorer/library app)

# The listed folder a path belongs to (longest prefix), or "" for none.
function(layer_of path out)
  set(best "")
  string(LENGTH "" best_len)
  foreach(f IN LISTS folders)
    string(LENGTH "${f}" len)
    string(FIND "${path}" "${f}/" pos)
    if(pos EQUAL 0 AND len GREATER best_len)
      set(best "${f}")
      set(best_len ${len})
    endif()
  endforeach()
  set(${out} "${best}" PARENT_SCOPE)
endfunction()

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "CheckLayers.cmake needs -DSOURCE_DIR=<source tree>")
endif()
set(globs)
foreach(f IN LISTS folders)
  list(APPEND globs ${SOURCE_DIR}/${f}/*.cpp ${SOURCE_DIR}/${f}/*.h)
endforeach()
file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${globs})
list(REMOVE_DUPLICATES files)
list(FILTER files EXCLUDE REGEX "(^|/)(tests|fuzz)/")

set(faults 0)
foreach(file IN LISTS files)
  layer_of("${file}" own)
  if(own STREQUAL "")
    continue()
  endif()
  file(STRINGS ${SOURCE_DIR}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" header "${line}")
    layer_of("${header}" target)
    if(target STREQUAL "" OR target STREQUAL own OR target IN_LIST allowed_${own})
      continue()
    endif()
    message(NOTICE "${file} (${own}) includes ${header} (${target}), which is not below it")
    math(EXPR faults "${faults} + 1")
  endforeach()
endforeach()
if(faults GREATER 0)
  message(FATAL_ERROR "${faults} include(s) point upward")
endif()
list(LENGTH files count)
message(STATUS "layers: ${count} files, every include points downward")
