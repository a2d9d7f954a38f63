# Runs a program in a home whose profile holds a saved link and other settings, and fails when the
# run changed, added or removed anything in that home (its settings, data and runtime folders),
# byte for byte. The program runs twice: once with the home alone (the settings under ~/.config),
# once with the folders named by XDG_CONFIG_HOME, XDG_DATA_HOME and XDG_RUNTIME_DIR.
#
#   cmake -DPROGRAM=<file> -DWORK=<folder> [-DARGS=<arguments>] [-DRAN=<regex>] -P KeepsProfile.cmake
#
# RAN: a text the program's output must hold (the row that was to run did run); an output with
# "ERROR OCCURRED" (a row that gave up) fails the check too.

foreach(v PROGRAM WORK)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "KeepsProfile.cmake needs -D${v}=...")
  endif()
endforeach()

set(org "Quorvel Industrial Automation")
# A folder of this run's own below WORK: copies of the check may run at the same time.
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND mktemp -d "${WORK}/run-XXXXXX" RESULT_VARIABLE rc OUTPUT_VARIABLE RUN
                OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "no folder for the run in ${WORK}")
endif()

# The user's folders, filled as a user's may be.
function(fill_home home runtime)
  foreach(config IN ITEMS "${home}/.config" "${home}/xdg-config")
    file(WRITE "${config}/${org}/Movik.conf"
         "[CHCT_COMM]\nBaudRate=5\nCN=3\nPort=2\nProtocol=6\nStation=7\n\n"
         "[Option]\nAutoSave=true\n\n[Recent]\nProjectName=Line.qpf\nProjectPath=/srv/line\n")
    file(WRITE "${config}/${org}/VRKToolkit.conf" "[Link]\nPort=2\nStation=7\n")
    file(WRITE "${config}/${org}/COMM.conf" "[Scramble]\nKey=5\n")
  endforeach()
  foreach(data IN ITEMS "${home}/.local/share" "${home}/xdg-data")
    file(WRITE "${data}/${org}/Movik/autosave/Line.qpf" "saved work\n")
  endforeach()
  file(MAKE_DIRECTORY ${runtime})
  file(CHMOD ${runtime} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
endfunction()

# Every entry below the folders with the hash of each file's bytes.
function(snapshot out)
  set(lines)
  foreach(root IN LISTS ARGN)
    file(GLOB_RECURSE entries LIST_DIRECTORIES true "${root}/*")
    list(SORT entries)
    foreach(e IN LISTS entries)
      if(IS_DIRECTORY "${e}")
        list(APPEND lines "folder ${e}")
      else()
        file(SHA256 "${e}" hash)
        list(APPEND lines "file ${e} ${hash}")
      endif()
    endforeach()
  endforeach()
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

function(run_in_home kind)
  set(home "${RUN}/${kind}/home")
  set(runtime "${RUN}/${kind}/runtime")
  fill_home(${home} ${runtime})
  snapshot(before ${home} ${runtime})
  # The test set-up's own variables are the user's no more than the rest of the test's.
  set(env --unset=MOVIK_TEST_PROFILE --unset=MOVIK_TEST_PROFILE_ROOT --unset=XDG_CONFIG_HOME
          --unset=XDG_DATA_HOME --unset=XDG_RUNTIME_DIR --unset=XDG_STATE_HOME "HOME=${home}"
          QT_QPA_PLATFORM=offscreen)
  if(kind STREQUAL "xdg")
    list(APPEND env "XDG_CONFIG_HOME=${home}/xdg-config" "XDG_DATA_HOME=${home}/xdg-data"
         "XDG_RUNTIME_DIR=${runtime}")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${env} ${PROGRAM} ${ARGS}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  message("-- ${kind}: ${PROGRAM} ${ARGS}\n${out}${err}")
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${kind}: the program ended with ${rc}")
  endif()
  if(DEFINED RAN AND NOT "${out}${err}" MATCHES "${RAN}")
    message(FATAL_ERROR "${kind}: the output has no '${RAN}'")
  endif()
  if("${out}${err}" MATCHES "ERROR OCCURRED")
    message(FATAL_ERROR "${kind}: a benchmark gave up")
  endif()
  snapshot(after ${home} ${runtime})
  if(NOT before STREQUAL after)
    set(gone ${before})
    list(REMOVE_ITEM gone ${after})
    set(new ${after})
    list(REMOVE_ITEM new ${before})
    list(JOIN gone "\n  " gone)
    list(JOIN new "\n  " new)
    message(FATAL_ERROR "${kind}: the run changed the user's folders\n was:\n  ${gone}\n is now:\n  ${new}")
  endif()
endfunction()

run_in_home(home)
run_in_home(xdg)
# A failed run keeps its folder to be looked at.
file(REMOVE_RECURSE ${RUN})
