# The meta-game kits' screens: each starts headless and runs cleanly, and the weapon and chest
# screens draw in a real window where they say they do.
foreach(scene VornTestInventory VornTestOpeningChest VornTestDailyRewards VornTestTimer)
  add_test(NAME e2e.kit_scene_${scene}
           COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/kit-scene.sh $<TARGET_FILE:railwarden> ${scene} ${data}/kit-${scene})
  if(sanitizer_env)
    set_tests_properties(e2e.kit_scene_${scene} PROPERTIES ENVIRONMENT "${sanitizer_env}")
  endif()
endforeach()
foreach(scene VornTestInventory VornTestOpeningChest)
  add_test(NAME e2e.kit_window_screenshot_${scene}
           COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/kit-screenshot.sh $<TARGET_FILE:railwarden> $<TARGET_FILE:check_screenshot>
                   ${scene} ${data}/kit-shot-${scene})
  set_tests_properties(e2e.kit_window_screenshot_${scene} PROPERTIES TIMEOUT 180)
  if(sanitizer_env)
    set_tests_properties(e2e.kit_window_screenshot_${scene} PROPERTIES ENVIRONMENT "${sanitizer_env}")
  endif()
endforeach()
