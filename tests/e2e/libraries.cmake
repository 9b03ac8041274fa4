# Libraries loaded on demand: a headless run does not load what only a window, sound or an
# http(s) fetch needs.
add_test(NAME e2e.libraries.headless_loads_no_window_sound_or_http_library
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/libraries-on-demand.sh $<TARGET_FILE:railwarden> ${data}/libraries)
set_tests_properties(e2e.libraries.headless_loads_no_window_sound_or_http_library PROPERTIES TIMEOUT 300)
if(sanitizer_env)
  set_tests_properties(e2e.libraries.headless_loads_no_window_sound_or_http_library
                       PROPERTIES ENVIRONMENT "${sanitizer_env}")
endif()
