# Files from outside that are pipes, devices, too big or unreadable, where the game reads its remote
# configuration, its cache, its analytics and its save store.
foreach(case remote_config_device remote_config_fifo remote_config_too_big data_folder_fifos store_fifo
             store_unreadable folder_unreadable store_empty)
  add_test(NAME e2e.files.${case} COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/files.sh ${case} $<TARGET_FILE:railwarden>
                                          ${data}/files-${case})
  set_tests_properties(e2e.files.${case} PROPERTIES TIMEOUT 180)
  if(sanitizer_env)
    set_tests_properties(e2e.files.${case} PROPERTIES ENVIRONMENT "${sanitizer_env}")
  endif()
endforeach()
