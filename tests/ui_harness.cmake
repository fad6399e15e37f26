# The playable loop end to end, headless, as CI runs it: each script under tests/scripts/ui/
# plays from the board through the battle and the wheel to the next match, checks the coins
# against the reward arithmetic, and takes screenshots that must hold a real picture; the save
# the lost-level loop writes is then read by the BinaryFormatter peer.
if(MF_SDL AND TARGET mergefront)
  add_executable(png-picture ${CMAKE_SOURCE_DIR}/tests/scripts/ui/PngPicture.cpp)
  set(ui_scripts ${CMAKE_SOURCE_DIR}/tests/scripts/ui)
  set(ui_work ${CMAKE_BINARY_DIR}/ui-loops)
  add_test(NAME ui_loss_loop
           COMMAND sh ${ui_scripts}/run-loop.sh $<TARGET_FILE:mergefront> $<TARGET_FILE:png-picture>
                   ${ui_scripts}/loss-loop.mfs ${ui_work}/loss-loop ${ui_scripts}/level3-save.json
           WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  add_test(NAME ui_win_claim
           COMMAND sh ${ui_scripts}/run-loop.sh $<TARGET_FILE:mergefront> $<TARGET_FILE:png-picture>
                   ${ui_scripts}/win-claim.mfs ${ui_work}/win-claim
           WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  add_test(NAME ui_ad_overlay
           COMMAND sh ${ui_scripts}/run-loop.sh $<TARGET_FILE:mergefront> $<TARGET_FILE:png-picture>
                   ${ui_scripts}/ad-overlay.mfs ${ui_work}/ad-overlay
           WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  # What the player hears: buy, merge, battle, wheel and claim, each checked by name.
  add_test(NAME ui_sounds
           COMMAND sh ${ui_scripts}/run-loop.sh $<TARGET_FILE:mergefront> $<TARGET_FILE:png-picture>
                   ${ui_scripts}/sounds.mfs ${ui_work}/sounds
           WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  # The tutorial of the first two levels from an empty data folder (with every bonus offer
  # counted as shown, so the second level's result, won or lost, leads to the next match).
  add_test(NAME ui_tutorial
           COMMAND sh ${ui_scripts}/run-loop.sh $<TARGET_FILE:mergefront> $<TARGET_FILE:png-picture>
                   ${ui_scripts}/tutorial.mfs ${ui_work}/tutorial - ${ui_scripts}/tutorial-prefs.json
           WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  set_tests_properties(ui_loss_loop ui_win_claim ui_ad_overlay ui_sounds ui_tutorial
                       PROPERTIES TIMEOUT 300)
  set_tests_properties(ui_loss_loop PROPERTIES FIXTURES_SETUP ui_loss_loop_save)
  add_test(NAME ui_loss_loop_save_peer
           COMMAND sh ${ui_scripts}/read-save.sh ${CMAKE_SOURCE_DIR} ${ui_work}/loss-loop/data
                   "UserDataPath: UserData \\(Gold 1824, PlayingLevel 3, .*2 units"
           WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  set_tests_properties(ui_loss_loop_save_peer PROPERTIES FIXTURES_REQUIRED ui_loss_loop_save
                       SKIP_RETURN_CODE 77 TIMEOUT 300)
  # The side modes and the stores behind them, each from a prepared player record: a map won
  # in a challenge (background and bonus), a challenge fought from the boss button and its
  # chest, a chest's unit on a full board, a collection claim, a bonus level after a win; the
  # tutorial's merge line on the first bonus level; the map tutorial once a challenge has a map
  # to give, and not before.
  set(ui_side_cases
      "map-challenge|map-save"
      "challenge-fight|challenge-save"
      "challenge-full-board|challenge-full-board"
      "collection-claim|collection-save"
      "bonus-level|bonus-save"
      "hero-level-up|heroes-save"
      "hero-no-coins|heroes-poor-save"
      "hero-evolve|heroes-save"
      "tutorial-bonus|tutorial-bonus-save"
      "tutorial-map|tutorial-map-save"
      "tutorial-map-early|tutorial-map-early-save"
      "gift-ads|gift-save"
      "maybay-ads|maybay-save")
  foreach(c IN LISTS ui_side_cases)
    string(REPLACE "|" ";" parts "${c}")
    list(GET parts 0 name)
    list(GET parts 1 save)
    add_test(NAME ui_${name}
             COMMAND sh ${ui_scripts}/run-loop.sh $<TARGET_FILE:mergefront>
                     $<TARGET_FILE:png-picture> ${ui_scripts}/${name}.mfs ${ui_work}/${name}
                     ${ui_scripts}/${save}.json
             WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
    set_tests_properties(ui_${name} PROPERTIES TIMEOUT 300 FIXTURES_SETUP ui_${name}_save)
  endforeach()
  # The captions' widest texts inside their pills, cells and the screen, on the default screen
  # and on a narrow and a long phone's.
  foreach(screen 540x960 450x975 1080x2520)
    add_test(NAME ui_captions_${screen}
             COMMAND sh ${ui_scripts}/run-loop.sh $<TARGET_FILE:mergefront>
                     $<TARGET_FILE:png-picture> ${ui_scripts}/captions.mfs
                     ${ui_work}/captions-${screen} ${ui_scripts}/captions-save.json
             WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
    set_tests_properties(ui_captions_${screen} PROPERTIES TIMEOUT 300
                         ENVIRONMENT "MF_SCREEN=${screen}")
    add_test(NAME ui_side_captions_${screen}
             COMMAND sh ${ui_scripts}/run-loop.sh $<TARGET_FILE:mergefront>
                     $<TARGET_FILE:png-picture> ${ui_scripts}/side-captions.mfs
                     ${ui_work}/side-captions-${screen} ${ui_scripts}/advanced-save.json
             WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
    set_tests_properties(ui_side_captions_${screen} PROPERTIES TIMEOUT 300
                         ENVIRONMENT "MF_SCREEN=${screen}")
  endforeach()
  # The bonus level's reward against its rule (its random part is whatever the game draws).
  add_test(NAME ui_bonus_level_reward
           COMMAND python3 ${ui_scripts}/check-bonus.py ${ui_work}/bonus-level/dump.txt)
  set_tests_properties(ui_bonus_level_reward PROPERTIES FIXTURES_REQUIRED ui_bonus-level_save)
  # The gift's coins against its rule (its parts are whatever the game draws), paid once.
  add_test(NAME ui_gift_ads_payment
           COMMAND python3 ${ui_scripts}/check-gift.py ${ui_work}/gift-ads/dump.txt)
  set_tests_properties(ui_gift_ads_payment PROPERTIES FIXTURES_REQUIRED ui_gift-ads_save)
  # The shop and collection files those runs wrote, read by the BinaryFormatter peer (the
  # peer names Danh_Gan_3 by its number, 1402).
  add_test(NAME ui_map_challenge_save_peer
           COMMAND sh ${ui_scripts}/read-save.sh ${CMAKE_SOURCE_DIR} ${ui_work}/map-challenge/data
                   "ShopManagerPath: UserShopData \\(using shop_map_1, 3 maps unlocked, 0 ads today, user select False\\)"
           WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  set_tests_properties(ui_map_challenge_save_peer PROPERTIES FIXTURES_REQUIRED ui_map-challenge_save
                       SKIP_RETURN_CODE 77 TIMEOUT 300)
  add_test(NAME ui_collection_claim_save_peer
           COMMAND sh ${ui_scripts}/read-save.sh ${CMAKE_SOURCE_DIR}
                   ${ui_work}/collection-claim/data
                   "CollectionManagerPath: CollectionData \\(claimed \\[1402\\]\\)"
           WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  set_tests_properties(ui_collection_claim_save_peer PROPERTIES
                       FIXTURES_REQUIRED ui_collection-claim_save SKIP_RETURN_CODE 77 TIMEOUT 300)
  # The hero levelled up from the hero screen: coins and level in the file the peer reads.
  add_test(NAME ui_hero_level_up_save_peer
           COMMAND sh ${ui_scripts}/read-save.sh ${CMAKE_SOURCE_DIR} ${ui_work}/hero-level-up/data
                   "UserDataPath: UserData \\(Gold 8500, PlayingLevel 3, .*heroes \\[1400 level 2/5 star 0\\]\\)"
           WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  set_tests_properties(ui_hero_level_up_save_peer PROPERTIES
                       FIXTURES_REQUIRED ui_hero-level-up_save SKIP_RETURN_CODE 77 TIMEOUT 300)
  # What a tap cannot do: press through an overlay, or press a button that is not shown.
  set(ui_tap_cases
      "tap-covered|tap-covered.mfs:7: btnBuyMeele is covered by splashBG"
      "tap-hidden|tap-hidden.mfs:10: no shown widget named btnNoThanks"
      "screen-button|screen-button.mfs:8: no shown widget named btnBoss")
  foreach(c IN LISTS ui_tap_cases)
    string(REPLACE "|" ";" parts "${c}")
    list(GET parts 0 name)
    list(GET parts 1 pattern)
    # A new player each time: the data folder is emptied first.
    add_test(NAME ui_${name}
             COMMAND sh -c "rm -rf \"$1\" && exec sh \"$2\" 1 - \"$3\" - -- \"$4\" --headless --data-dir \"$1\" --script \"$5\""
                     ui-tap ${ui_work}/${name} ${CMAKE_SOURCE_DIR}/tests/scripts/run-script.sh
                     "${pattern}" $<TARGET_FILE:mergefront> ${ui_scripts}/${name}.mfs
             WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  endforeach()
endif()
