# Interstitial ads after completed levels: the shipped remote configuration, a cooldown longer
# than a level, and ads switched off by a remote configuration file.
foreach(mode shipped long off)
  add_test(NAME e2e.ads_interstitials_${mode} COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/ads-interstitials.sh
                                                      $<TARGET_FILE:railwarden> ${data}/ads-${mode} ${mode})
  set_tests_properties(e2e.ads_interstitials_${mode} PROPERTIES TIMEOUT 300)
  if(sanitizer_env)
    set_tests_properties(e2e.ads_interstitials_${mode} PROPERTIES ENVIRONMENT "${sanitizer_env}")
  endif()
endforeach()
