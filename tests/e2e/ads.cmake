# Interstitial ads after completed levels: the shipped remote configuration, a cooldown longer
# than a level, and ads switched off by a remote configuration file. These play several whole
# levels, which takes sanitizer builds longer than the runs may last; the plain build checks what
# they check, and the shorter whole-game runs take the sanitizers through the same code.
if(SANITIZE)
  return()
endif()
foreach(mode shipped long off)
  add_test(NAME e2e.ads_interstitials_${mode} COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/ads-interstitials.sh
                                                      $<TARGET_FILE:railwarden> ${data}/ads-${mode} ${mode})
  set_tests_properties(e2e.ads_interstitials_${mode} PROPERTIES TIMEOUT 300)
endforeach()

# In a real window under Xvfb the demo card covers the game after a level, and the game goes on
# once it has closed.
add_test(NAME e2e.ads_window_card COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/ads-window.sh $<TARGET_FILE:railwarden>
                                          $<TARGET_FILE:check_screenshot> ${data}/ads-window)
set_tests_properties(e2e.ads_window_card PROPERTIES TIMEOUT 420)
