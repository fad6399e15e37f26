# The save-format peer: Mono's BinaryFormatter reads the streams our writer makes and writes
# the streams our reader must read (tests/peer/nrbf). Skipped when Mono is not installed.
if(TARGET test_nrbf)
  add_test(NAME nrbf_peer
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/peer/nrbf/run.sh $<TARGET_FILE:test_nrbf>
                   ${CMAKE_BINARY_DIR}/nrbf-peer
           WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  set_tests_properties(nrbf_peer PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
endif()
