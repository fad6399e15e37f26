# The battle simulator on the command line: its JSON lines, byte-identical output for a seed,
# and exit code 2 with a clear message on a bad army or level.
if(NOT COMMAND mf_harness_test)
  return()
endif()

mf_harness_test(sim_json 0
                "^\\{\"run\":0,\"seed\":5,\"winner\":\"(Player|Enemy)\",\"seconds\":[0-9.]+,\"survivors\":[0-9]+"
                - - sim --level 3 --runs 2 --seed 5 --json)
mf_harness_test(sim_summary 0 "\"summary\":true.*\"runs\":2.*\"winRate\":" - -
                sim --bonus 2 --army Danh_Gan_3@2,2 --skills CAB,ICE --runs 2 --json)
mf_harness_test(sim_bad_army 2 - "bad army entry \"Danh_Gan_3@9,9\": the cell must be" -
                sim --level 1 --army "Danh_Gan_3@9,9")
mf_harness_test(sim_bad_unit 2 - "\"Boss_meo_1\" is not one of the player's units" -
                sim --level 1 --army "Boss_meo_1@1,1")
mf_harness_test(sim_bad_level 2 - "Sai level 99999: no such challenge level" - sim --challenge 99999)
# A normal level past the authored ones plays on, and every fifth one is a boss.
mf_harness_test(sim_boss_past_the_file 0 "\"level\":999,\"shownLevel\":1000,\"boss\":true" - -
                sim --level 999 --runs 1 --json)
mf_harness_test(sim_boss_false 0 "\"level\":5,\"shownLevel\":6,\"boss\":false,\"map\":\"shop_map_2\"" - -
                sim --level 5 --runs 1 --map shop_map_2 --json)
mf_harness_test(sim_bad_map 2 - "bad --map \"Danh_Gan_1\"" - sim --level 1 --map Danh_Gan_1)
mf_harness_test(sim_bad_level_text 2 - "bad --level value \"two\"" - sim --level two)
mf_harness_test(sim_bad_skill 2 - "bad card skill \"FIRE\"" - sim --level 1 --skills CAB,FIRE)
# Skill levels and hero records: type and range of each part.
mf_harness_test(sim_bad_skill_level 2 - "bad card skill level in \"CAB:101\" \\(1..100\\)" -
                sim --level 1 --skills CAB:101)
mf_harness_test(sim_skill_twice 2 - "card skill \"ICE\" given twice" - sim --level 1 --skills ICE,ICE:3)
mf_harness_test(sim_bad_hero_unit 2 - "bad hero \"Boss_meo_1:3\" \\(UNIT:LEVEL" -
                sim --level 1 --heroes Boss_meo_1:3)
mf_harness_test(sim_bad_hero_level 2 - "bad hero level in \"Danh_Gan_1:11\" \\(1..10\\)" -
                sim --level 1 --heroes Danh_Gan_1:11)
mf_harness_test(sim_bad_hero_level_text 2 - "bad hero level in \"Danh_Xa_2:x\"" -
                sim --level 1 --heroes Danh_Xa_2:x)
mf_harness_test(sim_bad_hero_star 2 - "bad hero star in \"Danh_Gan_1:5:2\" \\(0..1 for Danh_Gan_1\\)" -
                sim --level 1 --heroes Danh_Gan_1:5:2)
mf_harness_test(sim_heroes 0 "\"summary\":true.*\"runs\":1" - -
                sim --level 3 --heroes Danh_Gan_1:10:1,Danh_Xa_1:4 --skills CAB:50,GUN --runs 1 --json)
mf_harness_test(sim_no_level 2 - "--level, --bonus or --challenge is required" - sim --runs 3)

# The same seed prints the same bytes (a two-unit army: the list stays inside the shell string).
add_test(NAME harness_sim_same_seed_same_bytes
         COMMAND sh -c "a=$(\"$0\" sim --level 6 --army 'Danh_Gan_3@2,2;Danh_Xa_2@0,0' --runs 3 --seed 9 --skills CAB,GUN,ICE,BALL --json) && b=$(\"$0\" sim --level 6 --army 'Danh_Gan_3@2,2;Danh_Xa_2@0,0' --runs 3 --seed 9 --skills CAB,GUN,ICE,BALL --json) && [ -n \"$a\" ] && [ \"$a\" = \"$b\" ]"
                 $<TARGET_FILE:mergefront>)

# The tutorial's second level (the army the tutorial gives the player) is won on every seed.
add_test(NAME harness_sim_tutorial_level2_won
         COMMAND sh -c "\"$0\" sim --level 1 --army 'Danh_Xa_1@0,0;Danh_Gan_2@2,2;Danh_Xa_1@4,0' --runs 20 --json | grep -q '\"summary\":true.*\"playerWins\":20,'"
                 $<TARGET_FILE:mergefront>)

# The balance player on the first levels, with and without hero levels and card skills, side
# by side (a second; half a minute in the sanitizer tree).
find_program(MF_PYTHON3 python3)
if(MF_PYTHON3)
  add_test(NAME balance_smoke
           COMMAND ${MF_PYTHON3} ${CMAKE_SOURCE_DIR}/scripts/balance --bin $<TARGET_FILE:mergefront>
                   --levels 0-4 --runs 1 --jobs 3 --compare
           WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  set_tests_properties(balance_smoke PROPERTIES
    PASS_REGULAR_EXPRESSION "\n *5  boss \\|  G[0-9]+ +X[0-9]+ +[0-9]+%.*\\|  G[0-9]+ +X[0-9]+ +[0-9]+%.*CAB1\n.*mean win: normal levels"
    TIMEOUT 120)
endif()
