# The game binary is its own test harness: scripts under tests/scripts/ run headless, and the
# content check runs on the shipped content and on a broken fixture.
set(MF_RUN_SCRIPT ${CMAKE_SOURCE_DIR}/tests/scripts/run-script.sh)
set(MF_SCRIPTS ${CMAKE_SOURCE_DIR}/tests/scripts)
set(MF_HARNESS_DATA ${CMAKE_BINARY_DIR}/harness-data)

# mf_harness_test(NAME EXIT_CODE STDOUT_REGEX STDERR_REGEX STDIN_FILE args...)
function(mf_harness_test name rc out err stdin)
  add_test(NAME harness_${name}
           COMMAND sh ${MF_RUN_SCRIPT} ${rc} ${out} ${err} ${stdin} -- $<TARGET_FILE:mergefront>
                   ${ARGN}
           WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
endfunction()

set(headless --headless --data-dir ${MF_HARNESS_DATA} --screen 720x1280)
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
mf_harness_test(check_content 0 - - - --check-content)
# The broken fixture: every error is reported with its file, path and reason.
set(broken_patterns
    "Content/broken.json: /templates/1/name: .*\"Spark\" is already used"
    "Content/broken.json: /templates/2/components/0/id: unknown ItemID \"Danh_Gan_11\""
    "SpriteManager.json: /itemSprites/0/sprite: .*empty"
    "3 content errors")
set(n 0)
foreach(pattern IN LISTS broken_patterns)
  math(EXPR n "${n} + 1")
  mf_harness_test(check_content_broken_${n} 1 - "${pattern}" -
                  --assets ${MF_SCRIPTS}/badcontent --check-content)
endforeach()
