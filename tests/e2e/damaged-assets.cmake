# A damaged shipped data asset: the game, installed beside a copy of its assets with one broken,
# names the asset, says to reinstall and exits 1 at once, its saves untouched.
add_test(NAME e2e.damaged_assets
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/damaged-assets.sh $<TARGET_FILE:railwarden> ${CMAKE_SOURCE_DIR}/assets
                 ${data}/damaged-assets)
set_tests_properties(e2e.damaged_assets PROPERTIES TIMEOUT 180)
if(sanitizer_env)
  set_tests_properties(e2e.damaged_assets PROPERTIES ENVIRONMENT "${sanitizer_env}")
endif()
