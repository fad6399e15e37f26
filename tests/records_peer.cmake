# The saved records against the Mono peer (tests/peer/records): every record type read and
# written in both directions. Skipped when Mono is not installed.
if(TARGET test_player)
  add_test(NAME records_peer
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/peer/records/run.sh $<TARGET_FILE:test_player>
                   ${CMAKE_BINARY_DIR}/records-peer
           WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  set_tests_properties(records_peer PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
endif()
# The save tool (`mergefront save dump|write`) over every record type and its error messages.
if(TARGET mergefront)
  add_test(NAME save_tool
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/player/save-tool.sh $<TARGET_FILE:mergefront>
                   ${CMAKE_BINARY_DIR}/save-tool
           WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
endif()
