# The reward calendar played headless over several starts of the game, each with the wall clock
# it is given: claim day 1; the next start finds day 2 locked with its countdown, a day on
# unlocks it, the clock moved back or ten days on grants one day at most, the advertisements'
# early claim and doubling pay and a failed one pays nothing; a kill during the coin flight
# loses nothing. The files these runs write are then read by the BinaryFormatter peer, and
# files that peer wrote are loaded by the game.
if(TARGET mergefront)
  set(daily_scripts ${CMAKE_SOURCE_DIR}/tests/scripts/daily)
  set(daily_work ${CMAKE_BINARY_DIR}/daily-harness)
  set(daily_run sh ${daily_scripts}/run.sh $<TARGET_FILE:mergefront>)

  # mf_daily_run(NAME GROUP CLOCK SCRIPT WANT_RC)
  function(mf_daily_run name group clock script rc)
    add_test(NAME daily_${name}
             COMMAND ${daily_run} ${daily_work}/${group} ${clock} ${daily_scripts}/${script} ${rc}
             WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
    set_tests_properties(daily_${name} PROPERTIES TIMEOUT 120)
  endfunction()

  mf_fresh_folders(daily ${daily_work} days)
  mf_daily_run(claim_day1 days 2026-03-05T10:00:00Z claim-day1.mfs 0)
  mf_daily_run(days days 2026-03-05T10:30:00Z days.mfs 0)
  set_tests_properties(daily_claim_day1 PROPERTIES FIXTURES_REQUIRED daily_days
                                                   FIXTURES_SETUP daily_day1_claimed)
  set_tests_properties(daily_days PROPERTIES FIXTURES_REQUIRED "daily_days;daily_day1_claimed"
                                             FIXTURES_SETUP daily_days_played)
  add_test(NAME daily_days_save_peer
           COMMAND sh ${CMAKE_SOURCE_DIR}/tests/scripts/ui/read-save.sh ${CMAKE_SOURCE_DIR}
                   ${daily_work}/days/data
                   "DailyRewardPersistentDataPath: DailyRewardPersistentData \\(Day 4\\), byte-identical"
           WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  add_test(NAME daily_days_schedule_peer
           COMMAND sh ${CMAKE_SOURCE_DIR}/tests/scripts/ui/read-save.sh ${CMAKE_SOURCE_DIR}
                   ${daily_work}/days/data
                   "TimeSchedulePath: List<ScheduleTask> \\(3 entries: DailyReward started, AdsWatchToday started, AdsWatchDelay\\), byte-identical"
           WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  set_tests_properties(daily_days_save_peer daily_days_schedule_peer PROPERTIES
                       FIXTURES_REQUIRED daily_days_played SKIP_RETURN_CODE 77 TIMEOUT 300)

  mf_fresh_folders(daily ${daily_work} kill)
  mf_daily_run(kill_mid_flight kill 2026-03-05T10:00:00Z kill-mid-flight.mfs 137)
  mf_daily_run(after_kill kill 2026-03-05T10:05:00Z after-kill.mfs 0)
  set_tests_properties(daily_kill_mid_flight PROPERTIES FIXTURES_REQUIRED daily_kill
                                                        FIXTURES_SETUP daily_killed)
  set_tests_properties(daily_after_kill PROPERTIES FIXTURES_REQUIRED "daily_kill;daily_killed")

  # The BinaryFormatter's own files (tests/data/player/mono) under their save names.
  set(mono ${CMAKE_SOURCE_DIR}/tests/data/player/mono)
  add_test(NAME daily_mono_setup
           COMMAND sh -c "rm -rf \"$1\" && mkdir -p \"$1/data\" && cp \"$2/DailyRewardPersistentData.mono.bin\" \"$1/data/DailyRewardPersistentDataPath\" && cp \"$2/ScheduleTask_list.mono.bin\" \"$1/data/TimeSchedulePath\""
                   sh ${daily_work}/mono ${mono})
  set_tests_properties(daily_mono_setup PROPERTIES FIXTURES_SETUP daily_mono)
  mf_daily_run(mono_saves mono 2026-03-05T10:00:00Z mono-saves.mfs 0)
  set_tests_properties(daily_mono_saves PROPERTIES FIXTURES_REQUIRED daily_mono)

  # Schedule definitions the content check refuses, each named: fewer than four period fields,
  # and a period divided into 0 parts. The fixture is laid over a copy of the shipped content.
  set(badschedule ${daily_work}/badschedule)
  add_test(NAME daily_badschedule_setup
           COMMAND sh -c "rm -rf \"$1\" && mkdir -p \"$1\" && cp -R \"$2\"/. \"$1\"/ && cp -R \"$3\"/. \"$1\"/"
                   sh ${badschedule} ${CMAKE_SOURCE_DIR}/assets ${daily_scripts}/badschedule)
  set_tests_properties(daily_badschedule_setup PROPERTIES FIXTURES_SETUP daily_badschedule)
  set(n 0)
  foreach(pattern IN ITEMS
          "TimeSchedule.json: /scheduleDatas/0/strPeriod: .*needs four fields"
          "TimeSchedule.json: /scheduleDatas/1/timeUpCount: timeUpCount must be at least 1"
          "^2 content errors")
    math(EXPR n "${n} + 1")
    add_test(NAME daily_badschedule_${n}
             COMMAND sh ${CMAKE_SOURCE_DIR}/tests/scripts/run-script.sh 1 - "${pattern}" - --
                     $<TARGET_FILE:mergefront> --assets ${badschedule} --check-content
             WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
    set_tests_properties(daily_badschedule_${n} PROPERTIES FIXTURES_REQUIRED daily_badschedule)
  endforeach()

  # Bad clock lines and options: the message, exit code 2.
  set(daily_bad
      "clock_arg|--clock needs YYYY-MM-DDTHH:MM:SSZ|--headless --script - --clock 2026-02-30T10:00:00Z"
      "clock_line|bad-clock.mfs:2: clock needs \\+SECONDS or -SECONDS|--headless --script ${daily_scripts}/bad-clock.mfs --data-dir ${daily_work}/bad")
  foreach(c IN LISTS daily_bad)
    string(REPLACE "|" ";" parts "${c}")
    list(GET parts 0 name)
    list(GET parts 1 pattern)
    list(GET parts 2 rest)
    separate_arguments(args UNIX_COMMAND "${rest}")
    add_test(NAME daily_${name}
             COMMAND sh ${CMAKE_SOURCE_DIR}/tests/scripts/run-script.sh 2 - "${pattern}" - --
                     $<TARGET_FILE:mergefront> ${args}
             WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  endforeach()
  # The shop's advertisement limit over one day and into the next.
  mf_fresh_folders(daily ${daily_work} shop)
  mf_daily_run(shop_ads shop 2026-03-05T10:00:00Z shop-ads.mfs 0)
  set_tests_properties(daily_shop_ads PROPERTIES FIXTURES_REQUIRED daily_shop)
endif()
