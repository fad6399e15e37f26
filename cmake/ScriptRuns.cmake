# Headless script runs that share a data folder, in order, for the harness tests under tests/:
# one test empties each folder first, then each run plays one script on it, and a prepared save
# can be written into it from JSON. Tests are named PREFIX_NAME; the runs of folder F require the
# fixture PREFIX_F that its emptying sets up.

# mf_fresh_folders(PREFIX WORK FOLDER...): the test PREFIX_FOLDER_fresh per folder.
function(mf_fresh_folders prefix work)
  foreach(folder IN LISTS ARGN)
    add_test(NAME ${prefix}_${folder}_fresh COMMAND ${CMAKE_COMMAND} -E rm -rf ${work}/${folder})
    set_tests_properties(${prefix}_${folder}_fresh PROPERTIES FIXTURES_SETUP ${prefix}_${folder})
  endforeach()
endfunction()

# mf_folder_run(PREFIX NAME WORK FOLDER SCRIPT [OPTION...]): one launch of SCRIPT on
# WORK/FOLDER, with the game's further options (a screen size, a seed) when given.
function(mf_folder_run prefix name work folder script)
  add_test(NAME ${prefix}_${name}
           COMMAND sh ${CMAKE_SOURCE_DIR}/tests/scripts/run-script.sh 0 - - - --
                   $<TARGET_FILE:mergefront> --headless --data-dir ${work}/${folder} ${ARGN}
                   --script ${script}
           WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  set_tests_properties(${prefix}_${name} PROPERTIES
                       ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy" TIMEOUT 120
                       FIXTURES_REQUIRED ${prefix}_${folder})
endfunction()

# mf_folder_save(PREFIX NAME WORK FOLDER JSON): the player record of JSON written into
# WORK/FOLDER (after its emptying), for the runs that follow.
function(mf_folder_save prefix name work folder json)
  add_test(NAME ${prefix}_${name}
           COMMAND sh -c "mkdir -p \"$1\" && exec \"$2\" save write UserData \"$3\" \"$1/UserDataPath\""
                   ${name} ${work}/${folder} $<TARGET_FILE:mergefront> ${json})
  set_tests_properties(${prefix}_${name} PROPERTIES DEPENDS ${prefix}_${folder}_fresh
                       FIXTURES_REQUIRED ${prefix}_${folder})
endfunction()
