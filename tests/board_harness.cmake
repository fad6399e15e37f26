# Headless scripts of the board: a new player's army, drags in screen pixels, the restart that
# brings the army back, and whole matches won and lost. Each group runs on its own data folder.
set(MF_BOARD_SCRIPTS ${CMAKE_SOURCE_DIR}/tests/scripts/board)
set(MF_BOARD_DATA ${CMAKE_BINARY_DIR}/harness-board)

# mf_board_script(NAME FOLDER SCRIPT): one launch on MF_BOARD_DATA/FOLDER, once it is emptied
# or prepared.
function(mf_board_script name folder script)
  mf_folder_run(harness_board ${name} ${MF_BOARD_DATA} ${folder} ${MF_BOARD_SCRIPTS}/${script}
                --screen 720x1280 --seed 7)
endfunction()

# The army: drags, then a second run on the same folder.
mf_fresh_folders(harness_board ${MF_BOARD_DATA} army)
mf_board_script(army army army.mfs)
set_tests_properties(harness_board_army PROPERTIES FIXTURES_SETUP board_army_saved)
mf_board_script(army_restart army army-restart.mfs)
set_tests_properties(harness_board_army_restart PROPERTIES FIXTURES_REQUIRED
                     "harness_board_army;board_army_saved")

# A won first match and the next one.
mf_fresh_folders(harness_board ${MF_BOARD_DATA} battle)
mf_board_script(battle battle battle.mfs)

# A lost match: the save is moved to a level far beyond the starting army.
add_test(NAME harness_board_lose_prepare
         COMMAND sh ${MF_BOARD_SCRIPTS}/prepare-level.sh $<TARGET_FILE:mergefront>
                 ${MF_BOARD_DATA}/lose 30)
set_tests_properties(harness_board_lose_prepare PROPERTIES FIXTURES_SETUP harness_board_lose)
mf_board_script(lose lose battle-lose.mfs)

# The content check names a boss level that has no player army for the boss rules.
add_test(NAME harness_board_check_boss_army
         COMMAND sh ${CMAKE_SOURCE_DIR}/tests/scripts/run-script.sh 1 -
                 "GridCreator.json: listPlayerQuanID: boss level 4 has no entry" - --
                 $<TARGET_FILE:mergefront> --assets ${MF_BOARD_SCRIPTS}/no-boss-army --check-content
         WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})

# Kills the game at random moments of play, many times; every save left must be a whole record
# whose coins match its units. A few seconds.
add_test(NAME harness_board_kill_play
         COMMAND sh ${MF_BOARD_SCRIPTS}/kill-play.sh $<TARGET_FILE:mergefront>
                 ${MF_BOARD_DATA}/kill 24)
set_tests_properties(harness_board_kill_play PROPERTIES TIMEOUT 120)
