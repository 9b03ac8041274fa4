# The saved train: a save store of bought cars and turrets rides with them and keeps them, and an
# unreadable turret list rides with the default train.
add_test(NAME e2e.train_saved COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/train-saved.sh $<TARGET_FILE:railwarden>
                                      ${data}/train-saved)
add_test(NAME e2e.train_unreadable_turrets COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/train-unreadable.sh
                                                   $<TARGET_FILE:railwarden> ${data}/train-unreadable)
set_tests_properties(e2e.train_saved e2e.train_unreadable_turrets PROPERTIES TIMEOUT 300)
if(sanitizer_env)
  set_tests_properties(e2e.train_saved e2e.train_unreadable_turrets PROPERTIES ENVIRONMENT "${sanitizer_env}")
endif()

# A window screenshot of a ride shows the turrets on the cars.
add_executable(check_shots_differ check_shots_differ.cpp)
target_link_libraries(check_shots_differ PRIVATE PkgConfig::STB fmt::fmt)
add_test(NAME e2e.train_window_screenshot
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/train-screenshot.sh $<TARGET_FILE:railwarden>
                 $<TARGET_FILE:check_shots_differ> ${data}/train-screenshot)
set_tests_properties(e2e.train_window_screenshot PROPERTIES TIMEOUT 330)
if(sanitizer_env)
  set_tests_properties(e2e.train_window_screenshot PROPERTIES ENVIRONMENT "${sanitizer_env}")
endif()
