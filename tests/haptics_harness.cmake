# Vibration played headless: a new player's purchase, merge, won battle and wheel reach the
# haptic device while the setting is on, nothing once it is switched off in the settings, nor at
# the next launch; a boss's blows are felt during its battle, and so is a card skill's landing.
if(MF_SDL AND TARGET mergefront)
  set(hap_scripts ${CMAKE_SOURCE_DIR}/tests/scripts/haptics)
  set(hap_work ${CMAKE_BINARY_DIR}/haptics-runs)
  mf_fresh_folders(haptics ${hap_work} play boss skill)
  mf_folder_run(haptics merge_win_off ${hap_work} play ${hap_scripts}/merge-win-off.mfs)
  mf_folder_run(haptics off_restart ${hap_work} play ${hap_scripts}/off-restart.mfs)
  set_tests_properties(haptics_off_restart PROPERTIES DEPENDS haptics_merge_win_off)
  mf_folder_save(haptics boss_save ${hap_work} boss ${hap_scripts}/boss-level.json)
  mf_folder_run(haptics boss_hits ${hap_work} boss ${hap_scripts}/boss-hits.mfs)
  set_tests_properties(haptics_boss_hits PROPERTIES DEPENDS haptics_boss_save)
  mf_folder_save(haptics skill_save ${hap_work} skill ${hap_scripts}/skill-level.json)
  mf_folder_run(haptics skill_landing ${hap_work} skill ${hap_scripts}/skill-landing.mfs)
  set_tests_properties(haptics_skill_landing PROPERTIES DEPENDS haptics_skill_save)
endif()
