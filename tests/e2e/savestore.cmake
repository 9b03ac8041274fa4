# The save store under hostile conditions: a read-only file, and a second process on the folder.
add_test(NAME e2e.savestore_read_only
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/savestore-read-only.sh $<TARGET_FILE:railwarden> ${data}/savestore-read-only)
add_test(NAME e2e.savestore_second_process
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/savestore-second-process.sh $<TARGET_FILE:railwarden>
                 ${data}/savestore-second-process)
set_tests_properties(e2e.savestore_read_only e2e.savestore_second_process PROPERTIES TIMEOUT 180)
if(sanitizer_env)
  set_tests_properties(e2e.savestore_read_only e2e.savestore_second_process PROPERTIES ENVIRONMENT "${sanitizer_env}")
endif()
