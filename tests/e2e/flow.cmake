# The game flow played by the scripted player: three levels headless with the save store and the
# analytics checked, and one level in a window at a landscape and a portrait size with
# screenshots of the lobby, the ride and the level-complete window checked. Whole levels take
# sanitizer builds longer than the runs may last; the level ride test takes them through one.
if(SANITIZE)
  return()
endif()
add_test(NAME e2e.flow.autoplay_three_levels COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/flow-autoplay.sh
                                                     $<TARGET_FILE:railwarden> ${data}/flow-autoplay)
set_tests_properties(e2e.flow.autoplay_three_levels PROPERTIES TIMEOUT 300)
foreach(size 1280x720 720x1280)
  add_test(NAME e2e.flow.window_${size} COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/flow-window.sh $<TARGET_FILE:railwarden>
                                                $<TARGET_FILE:check_screenshot> ${size} ${data}/flow-window-${size})
  set_tests_properties(e2e.flow.window_${size} PROPERTIES TIMEOUT 600)
endforeach()
