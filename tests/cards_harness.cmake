# The card screen and the new-character popup, headless from prepared player records: a skill
# unlocked by advertisement at the card screen's first opening (a failed one first) firing in
# the next battle, upgrades for coins and for advertisements up to the last level, and the
# announcement of a merge into a kind never owned with its advertised coin bonus.
if(MF_SDL AND TARGET mergefront)
  set(cards_scripts ${CMAKE_SOURCE_DIR}/tests/scripts/cards)
  set(cards_work ${CMAKE_BINARY_DIR}/cards-runs)
  set(cards_cases
      "skill-unlock|level5-save"
      "skill-upgrade|upgrade-save"
      "new-character|newchar-save")
  foreach(c IN LISTS cards_cases)
    string(REPLACE "|" ";" parts "${c}")
    list(GET parts 0 name)
    list(GET parts 1 save)
    add_test(NAME cards_${name}
             COMMAND sh ${CMAKE_SOURCE_DIR}/tests/scripts/ui/run-loop.sh $<TARGET_FILE:mergefront>
                     $<TARGET_FILE:png-picture> ${cards_scripts}/${name}.mfs ${cards_work}/${name}
                     ${cards_scripts}/${save}.json
             WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
    set_tests_properties(cards_${name} PROPERTIES TIMEOUT 300)
  endforeach()
endif()
