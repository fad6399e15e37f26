# The local advertising, analytics and remote configuration played headless from the start:
# interstitial pacing over six levels (with the content's defaults and with an override file),
# every answer of the advertising network, and analytics after an agreed and a declined consent.
if(MF_SDL AND TARGET mergefront)
  set(svc_scripts ${CMAKE_SOURCE_DIR}/tests/scripts/services)
  set(svc_work ${CMAKE_BINARY_DIR}/services-runs)
  set(svc_cases
      "pacing|army-level2.json|-"
      "pacing-remote|army-level2.json|remote-pacing.json"
      "ad-results|-|-"
      "consent-yes|army-level2.json|-|has:analytics.jsonl:\"event\":\"level_win\"|has:analytics_id:"
      "consent-no|army-declined.json|-|none:analytics.jsonl|none:analytics_id")
  if(MF_CHEATS)
    list(APPEND svc_cases "cheats|-|-" "cheats-board|-|-")
  else()
    # A build without the panel ignores a stored "cheatAds" ...
    list(APPEND svc_cases "stored-cheatads|army-cheatads.json|-")
    # ... has no cheat button, and links none of the panel's code.
    add_test(NAME services_no_cheat_button
             COMMAND sh -c "rm -rf \"$1\" && exec sh \"$2\" 1 - \"$3\" - -- \"$4\" --headless --data-dir \"$1\" --script \"$5\""
                     no-cheats ${svc_work}/no-cheats ${CMAKE_SOURCE_DIR}/tests/scripts/run-script.sh
                     "no-cheats.mfs:8: no shown widget named btnCheat" $<TARGET_FILE:mergefront>
                     ${svc_scripts}/no-cheats.mfs
             WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
    add_test(NAME services_no_cheat_code
             COMMAND sh -c "! nm -C \"$1\" | grep -E 'PopupCheat|DebugOptions'" no-cheat-code
                     $<TARGET_FILE:mergefront>)
  endif()
  foreach(c IN LISTS svc_cases)
    string(REPLACE "|" ";" parts "${c}")
    list(GET parts 0 name)
    list(GET parts 1 save)
    list(GET parts 2 remote)
    set(checks "")
    list(LENGTH parts n)
    if(n GREATER 3)
      list(SUBLIST parts 3 -1 checks)
    endif()
    if(NOT save STREQUAL "-")
      set(save ${svc_scripts}/${save})
    endif()
    if(NOT remote STREQUAL "-")
      set(remote ${svc_scripts}/${remote})
    endif()
    add_test(NAME services_${name}
             COMMAND sh ${svc_scripts}/run.sh $<TARGET_FILE:mergefront> ${svc_scripts}/${name}.mfs
                     ${svc_work}/${name} ${save} ${remote} -- ${checks}
             WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
    set_tests_properties(services_${name} PROPERTIES TIMEOUT 120)
  endforeach()
endif()
