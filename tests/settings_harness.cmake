# Settings, consent and pace played headless from an empty data folder (a new player) or a
# prepared save: the consent question both ways and the launch after it, the settings switches
# and their restart, the battle speed switch and its restart, x1 against x2 from one seed, and
# the time from a battle's end to the next board.
if(MF_SDL AND TARGET mergefront)
  set(set_scripts ${CMAKE_SOURCE_DIR}/tests/scripts/settings)
  set(set_work ${CMAKE_BINARY_DIR}/settings-runs)
  set(set_env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy)
  mf_fresh_folders(settings ${set_work} switches agree decline speed)
  # mf_settings_run(NAME FOLDER SCRIPT): one launch on FOLDER (runs of one folder in order).
  function(mf_settings_run name folder script)
    mf_folder_run(settings ${name} ${set_work} ${folder} ${set_scripts}/${script})
  endfunction()
  mf_settings_run(switches switches switches.mfs)
  mf_settings_run(switches_restart switches switches-restart.mfs)
  set_tests_properties(settings_switches_restart PROPERTIES DEPENDS settings_switches)
  mf_settings_run(consent_agree agree consent-agree.mfs)
  mf_settings_run(consent_decline decline consent-decline.mfs)
  mf_settings_run(consent_declined_restart decline consent-declined-restart.mfs)
  set_tests_properties(settings_consent_declined_restart PROPERTIES DEPENDS
                       settings_consent_decline)
  # The speed switch needs a player past the consent question.
  mf_folder_save(settings speed_save ${set_work} speed ${set_scripts}/strong-army.json)
  mf_settings_run(speed_switch speed speed-switch.mfs)
  set_tests_properties(settings_speed_switch PROPERTIES DEPENDS settings_speed_save)
  mf_settings_run(speed_restart speed speed-restart.mfs)
  set_tests_properties(settings_speed_restart PROPERTIES DEPENDS settings_speed_switch)
  # One battle from one save and seed at x1 and at x2: the same result at the same game time,
  # in half the real time.
  add_test(NAME settings_speed_same_battle
           COMMAND sh ${set_scripts}/speed.sh $<TARGET_FILE:mergefront> ${set_work}/same-battle
           WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  # From a battle's end to the next board that can be played, through the wheel's claim and
  # its "No thanks" (seconds of steps; printed, and held under a limit).
  add_test(NAME settings_pace
           COMMAND sh ${set_scripts}/pace.sh $<TARGET_FILE:mergefront> ${set_work}/pace 6.5 8.5
           WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  # The same at x2: the battle's end delay runs in half the real time.
  add_test(NAME settings_pace_x2
           COMMAND sh ${set_scripts}/pace.sh $<TARGET_FILE:mergefront> ${set_work}/pace-x2 4.7 6.7 2
           WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  set_tests_properties(settings_speed_same_battle settings_pace settings_pace_x2 PROPERTIES ENVIRONMENT
                       "${set_env}" TIMEOUT 120)
endif()
