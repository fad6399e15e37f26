# Vibration played headless: a new player's purchase, merge, won battle and wheel reach the
# haptic device while the setting is on, nothing once it is switched off in the settings, nor at
# the next launch; and a boss's blows are felt during its battle.
if(MF_SDL AND TARGET mergefront)
  set(hap_scripts ${CMAKE_SOURCE_DIR}/tests/scripts/haptics)
  set(hap_work ${CMAKE_BINARY_DIR}/haptics-runs)
  set(hap_env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy)
  # mf_haptics_run(NAME FOLDER SCRIPT): one launch on FOLDER (runs of one folder in order).
  function(mf_haptics_run name folder script)
    add_test(NAME haptics_${name}
             COMMAND sh ${CMAKE_SOURCE_DIR}/tests/scripts/run-script.sh 0 - - - --
                     $<TARGET_FILE:mergefront> --headless --data-dir ${hap_work}/${folder}
                     --script ${hap_scripts}/${script}
             WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
    set_tests_properties(haptics_${name} PROPERTIES ENVIRONMENT "${hap_env}" TIMEOUT 120
                         FIXTURES_REQUIRED haptics_${folder})
  endfunction()
  foreach(folder play boss)
    add_test(NAME haptics_${folder}_fresh COMMAND ${CMAKE_COMMAND} -E rm -rf ${hap_work}/${folder})
    set_tests_properties(haptics_${folder}_fresh PROPERTIES FIXTURES_SETUP haptics_${folder})
  endforeach()
  mf_haptics_run(merge_win_off play merge-win-off.mfs)
  mf_haptics_run(off_restart play off-restart.mfs)
  set_tests_properties(haptics_off_restart PROPERTIES DEPENDS haptics_merge_win_off)
  add_test(NAME haptics_boss_save
           COMMAND sh -c "mkdir -p \"$1\" && exec \"$2\" save write UserData \"$3\" \"$1/UserDataPath\""
                   boss-save ${hap_work}/boss $<TARGET_FILE:mergefront>
                   ${hap_scripts}/boss-level.json)
  set_tests_properties(haptics_boss_save PROPERTIES DEPENDS haptics_boss_fresh
                       FIXTURES_REQUIRED haptics_boss)
  mf_haptics_run(boss_hits boss boss-hits.mfs)
  set_tests_properties(haptics_boss_hits PROPERTIES DEPENDS haptics_boss_save)
endif()
