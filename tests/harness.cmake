# The game binary is its own test harness: scripts under tests/scripts/ run headless, and the
# content check runs on the shipped content and on a broken fixture.
set(MF_RUN_SCRIPT ${CMAKE_SOURCE_DIR}/tests/scripts/run-script.sh)
set(MF_SCRIPTS ${CMAKE_SOURCE_DIR}/tests/scripts)
set(MF_HARNESS_DATA ${CMAKE_BINARY_DIR}/harness-data)

# mf_harness_test(NAME EXIT_CODE STDOUT_REGEX STDERR_REGEX STDIN_FILE args...)
# A headless run gets a data folder of its own (tests run in parallel), unless it names one.
function(mf_harness_test name rc out err stdin)
  set(args ${ARGN})
  if("--headless" IN_LIST args AND NOT "--data-dir" IN_LIST args)
    list(APPEND args --data-dir ${MF_HARNESS_DATA}/${name})
  endif()
  add_test(NAME harness_${name}
           COMMAND sh ${MF_RUN_SCRIPT} ${rc} ${out} ${err} ${stdin} -- $<TARGET_FILE:mergefront>
                   ${args}
           WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
endfunction()

set(headless --headless --screen 720x1280)
mf_harness_test(dump_stdin 0 "^\\{\"frame\":60,\"time\":1\\.0[,}]" - ${MF_SCRIPTS}/dump.mfs
                ${headless} --script -)
mf_harness_test(expect_and_until 0 - - - ${headless} --script ${MF_SCRIPTS}/expect.mfs)
mf_harness_test(expect_fails 1 - "expect-fails.mfs:2: .*frame is 60, expected 59" -
                ${headless} --script ${MF_SCRIPTS}/expect-fails.mfs)
mf_harness_test(until_timeout 1 - "until-timeout.mfs:1: until time=5 timed out after 2 s: time is 2" -
                ${headless} --script ${MF_SCRIPTS}/until-timeout.mfs)
mf_harness_test(bad_line 2 - "bad-line.mfs:3: unknown command \"jump\"" -
                ${headless} --script ${MF_SCRIPTS}/bad-line.mfs)
mf_harness_test(bad_argument 2 - "bad-argument.mfs:2: .*soon" -
                ${headless} --script ${MF_SCRIPTS}/bad-argument.mfs)
mf_harness_test(missing_script 2 - "cannot read the script" -
                ${headless} --script ${MF_SCRIPTS}/none.mfs)
mf_harness_test(unknown_option 2 - "unknown option \"--frobnicate\"" - --frobnicate)
mf_harness_test(bad_seed 2 - "--seed needs" - ${headless} --script - --seed -3)
mf_harness_test(version 0 "^mergefront [0-9]" - - --version)
# The game and each of its subcommands answer --help with their usage on stdout.
mf_harness_test(help 0 "mergefront sim" - - --help)
mf_harness_test(sim_help 0 "^usage: mergefront sim" - - sim --level 1 --help)
mf_harness_test(save_help 0 "^usage: mergefront save dump" - - save --help)
mf_harness_test(save_dump_help 0 "^usage: mergefront save dump" - - save dump --help)
mf_harness_test(save_write_help 0 "^usage: mergefront save dump" - - save write -h)
mf_harness_test(check_content 0 - - - --check-content)
# Bad command lines: each gives its message and exit code 2.
set(bad_command_lines
    "--assets needs a folder|--assets"
    "--assets: .*is not a folder|--assets ${MF_SCRIPTS}/dump.mfs --check-content"
    "--data-dir: .*is not a folder|--headless --script - --data-dir ${MF_SCRIPTS}/dump.mfs"
    "--check-content cannot be combined|--check-content --headless --script -"
    "--screen needs WxH|--headless --script - --screen 720"
    "--screen: 16384x16 is too narrow or too wide|--headless --script - --screen 16384x16"
    "--screen: 100x401 is too narrow or too wide|--headless --script - --screen 100x401"
    "--script needs --headless|--script -"
    "--seed is given twice|--headless --script - --seed 1 --seed 2")
set(n 0)
foreach(entry IN LISTS bad_command_lines)
  math(EXPR n "${n} + 1")
  string(FIND "${entry}" "|" bar)
  string(SUBSTRING "${entry}" 0 ${bar} pattern)
  math(EXPR bar "${bar} + 1")
  string(SUBSTRING "${entry}" ${bar} -1 rest)
  separate_arguments(args UNIX_COMMAND "${rest}")
  mf_harness_test(bad_command_line_${n} 2 - "${pattern}" - ${args})
endforeach()
mf_harness_test(script_is_a_folder 2 - "cannot read the script" -
                ${headless} --script ${MF_SCRIPTS})
# Scripts that are not text, or cannot be read to their end, are errors, never an empty success.
mf_harness_test(script_is_binary 2 - "UserData_full.mono.bin:1: not a line of text" -
                ${headless} --script ${CMAKE_SOURCE_DIR}/tests/data/player/mono/UserData_full.mono.bin)
mf_harness_test(script_read_error 2 - "cannot read the script .*/proc/self/mem" -
                ${headless} --script /proc/self/mem)
mf_harness_test(script_endless 2 - "cannot read the script .*larger than" -
                ${headless} --script /dev/zero)
# Waits longer than the step counter can hold are refused, not run as zero frames.
mf_harness_test(wait_too_long 2 - "stdin:2: 1e300 seconds is too long" ${MF_SCRIPTS}/wait-too-long.mfs
                ${headless} --script -)
mf_harness_test(until_too_long 2 - "stdin:3: 1e400 seconds is too long" ${MF_SCRIPTS}/until-too-long.mfs
                ${headless} --script -)
# A content folder without the files the game needs.
mf_harness_test(check_content_missing 1 - "missing asset \"Managers/SpriteManager\"" -
                --assets ${MF_SCRIPTS}/badcontent/Content --check-content)
# The broken fixture holds only the files it damages; it is laid over a copy of the shipped
# content, so every error reported is one of the fixture's, each with its file, path and reason.
set(MF_BADCONTENT ${CMAKE_BINARY_DIR}/harness-badcontent)
add_test(NAME harness_badcontent_setup
         COMMAND sh -c "rm -rf \"$1\" && mkdir -p \"$1\" && cp -R \"$2\"/. \"$1\"/ && cp -R \"$3\"/. \"$1\"/"
                 sh ${MF_BADCONTENT} ${CMAKE_SOURCE_DIR}/assets ${MF_SCRIPTS}/badcontent)
set_tests_properties(harness_badcontent_setup PROPERTIES FIXTURES_SETUP badcontent)
set(broken_patterns
    "Content/broken.json: /templates/1/name: .*\"Spark\" is already used"
    "Content/broken.json: /templates/2/components/0/id: unknown ItemID \"Danh_Gan_11\""
    "SpriteManager.json: /itemSprites/0/sprite: .*empty"
    "User.json: /defaultItems/1/item: unknown ItemID \"Golds\""
    "^4 content errors")
set(n 0)
foreach(pattern IN LISTS broken_patterns)
  math(EXPR n "${n} + 1")
  mf_harness_test(check_content_broken_${n} 1 - "${pattern}" -
                  --assets ${MF_BADCONTENT} --check-content)
  set_tests_properties(harness_check_content_broken_${n} PROPERTIES FIXTURES_REQUIRED badcontent)
endforeach()
# The start-up benchmark fails when one of its runs does (here a game that exits with 3).
set(MF_FAILING_GAME ${CMAKE_BINARY_DIR}/failing-game)
add_test(NAME bench_startup_fails_with_its_run
         COMMAND sh -c "mkdir -p \"$1\" && printf '#!/bin/sh\\nexit 3\\n' > \"$1/mergefront\" && chmod +x \"$1/mergefront\" && ! sh \"$2\" \"$1\" 1"
                 sh ${MF_FAILING_GAME} ${CMAKE_SOURCE_DIR}/bench/ui/startup.sh)
# Content that is valid JSON of the wrong type: --check-content names the file, the path and the
# type expected, and the game refuses to start on it (exit 2) with the same messages.
set(MF_WRONGTYPES ${CMAKE_BINARY_DIR}/harness-wrongtypes)
add_test(NAME harness_wrongtypes_setup
         COMMAND sh -c "rm -rf \"$1\" && mkdir -p \"$1\" && cp -R \"$2\"/. \"$1\"/ && cp -R \"$3\"/. \"$1\"/"
                 sh ${MF_WRONGTYPES} ${CMAKE_SOURCE_DIR}/assets ${MF_SCRIPTS}/wrongtypes)
set_tests_properties(harness_wrongtypes_setup PROPERTIES FIXTURES_SETUP wrongtypes)
set(wrongtype_patterns
    "Battle/CharacterTemplates.json: kinds.melee\\[0\\]: /rate: expected a number, found a string"
    "Battle/CharacterTemplates.json: kinds.boss\\[0\\]: a task needs a \"type\" string"
    "Managers/User.json: /defaultItems: expected an array, found an object"
    "Audio/Sounds.json: sounds\\[0\\]: expected a text \"name\""
    "Art/Maps.json: expected an object with a list \"maps\"")
set(n 0)
foreach(pattern IN LISTS wrongtype_patterns)
  math(EXPR n "${n} + 1")
  mf_harness_test(check_content_wrongtypes_${n} 1 - "${pattern}" -
                  --assets ${MF_WRONGTYPES} --check-content)
  mf_harness_test(start_wrongtypes_${n} 2 - "${pattern}" -
                  --assets ${MF_WRONGTYPES} ${headless} --script -)
  set_tests_properties(harness_check_content_wrongtypes_${n} harness_start_wrongtypes_${n}
                       PROPERTIES FIXTURES_REQUIRED wrongtypes)
endforeach()
mf_harness_test(start_wrongtypes_summary 2 - "cannot start: [0-9]+ content errors" -
                --assets ${MF_WRONGTYPES} ${headless} --script -)
set_tests_properties(harness_start_wrongtypes_summary PROPERTIES FIXTURES_REQUIRED wrongtypes)
mf_harness_test(start_broken_content 2 - "cannot start: [0-9]+ content errors" -
                --assets ${MF_BADCONTENT} ${headless} --script -)
set_tests_properties(harness_start_broken_content PROPERTIES FIXTURES_REQUIRED badcontent)
# A long run: 300 consecutive matches from a new player (with the leak check in the sanitizer
# tree), coins, level and memory checked at the end.
add_test(NAME soak_300_matches
         COMMAND sh ${CMAKE_SOURCE_DIR}/tests/scripts/soak.sh $<TARGET_FILE:mergefront>
                 ${CMAKE_BINARY_DIR}/soak 300
         WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
set_tests_properties(soak_300_matches PROPERTIES TIMEOUT 900)
# Every content file is read by the check and by the start (a file no check reads fails here).
# About 150 starts of the game: left to the normal tree, where each takes a tenth of a second.
if(NOT MF_SANITIZE)
  add_test(NAME every_content_file_checked
           COMMAND sh ${CMAKE_SOURCE_DIR}/tests/scripts/every-content-file.sh
                   $<TARGET_FILE:mergefront> ${CMAKE_SOURCE_DIR}/assets
                   ${CMAKE_BINARY_DIR}/every-content-file
           WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
endif()
