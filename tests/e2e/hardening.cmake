# Hardening: a state-hash file that cannot be written stops the run before it starts; a log file
# that is a name for the saves is not written; seeded fixed-step runs repeat their per-level state
# hashes; SIGKILL at random moments leaves the saves whole and consistent. Whole levels take
# sanitizer builds longer than the runs may last.
foreach(case "missing_folder|${data}/no-such-folder/hashes.txt|cannot write" "folder|${CMAKE_CURRENT_BINARY_DIR}|is a folder"
             "empty||--state-hash")
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 name)
  list(GET case 1 file)
  list(GET case 2 message)
  add_test(NAME e2e.hardening.state_hash_unwritable_${name}
           COMMAND ${run} 2 --stderr-has "${message}" -- $<TARGET_FILE:railwarden> --headless --frames 1
                   --data-dir ${data}/state-hash-unwritable --state-hash "${file}")
endforeach()
add_test(NAME e2e.hardening.state_hash_refuses_the_players_files
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/state-hash-files.sh $<TARGET_FILE:railwarden> ${data}/state-hash-files)
# Four whole levels: a sanitizer build needs the longer limit.
set_tests_properties(e2e.hardening.state_hash_refuses_the_players_files PROPERTIES TIMEOUT ${test_timeout})
if(sanitizer_env)
  set_tests_properties(e2e.hardening.state_hash_refuses_the_players_files PROPERTIES ENVIRONMENT "${sanitizer_env}")
endif()
add_test(NAME e2e.hardening.log_file_is_never_the_saves
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/log-into-saves.sh $<TARGET_FILE:railwarden> ${data}/log-into-saves)
set_tests_properties(e2e.hardening.log_file_is_never_the_saves PROPERTIES TIMEOUT ${test_timeout})
if(sanitizer_env)
  set_tests_properties(e2e.hardening.log_file_is_never_the_saves PROPERTIES ENVIRONMENT "${sanitizer_env}")
endif()
# The scripts refuse what they cannot run before they install or build anything.
foreach(case "space|prefs wav" "slash|prefs/" "dot|.")
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 name)
  list(GET case 1 target)
  add_test(NAME e2e.hardening.fuzz_run_refuses_target_${name}
           COMMAND ${run} 2 --stderr-has "no fuzz target" -- ${PROJECT_SOURCE_DIR}/fuzz/run 5 "${target}")
endforeach()
add_test(NAME e2e.hardening.fuzz_run_refuses_fuzz_jobs
         COMMAND ${run} 2 --stderr-has "FUZZ_JOBS must be" -- env FUZZ_JOBS=x ${PROJECT_SOURCE_DIR}/fuzz/run 5 prefs)
foreach(case "too_many|2147483648" "extra_word|5;extra")
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 name)
  list(SUBLIST case 1 -1 arguments)
  add_test(NAME e2e.hardening.soak_refuses_${name}
           COMMAND ${run} 2 --stderr-has "usage: ./soak N" -- ${PROJECT_SOURCE_DIR}/soak ${arguments})
endforeach()
set_tests_properties(e2e.hardening.fuzz_run_refuses_target_space e2e.hardening.fuzz_run_refuses_target_slash
                     e2e.hardening.fuzz_run_refuses_target_dot e2e.hardening.fuzz_run_refuses_fuzz_jobs
                     e2e.hardening.soak_refuses_too_many e2e.hardening.soak_refuses_extra_word PROPERTIES TIMEOUT 20)
if(SANITIZE)
  return()
endif()
add_test(NAME e2e.hardening.headless_screenshot_memory_stays_bounded
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/screenshot-memory.sh $<TARGET_FILE:railwarden> ${data}/screenshot-memory)
set_tests_properties(e2e.hardening.headless_screenshot_memory_stays_bounded PROPERTIES TIMEOUT 300)
add_test(NAME e2e.hardening.state_hash_repeats COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/state-hash.sh
                                                      $<TARGET_FILE:railwarden> ${data}/state-hash)
set_tests_properties(e2e.hardening.state_hash_repeats PROPERTIES TIMEOUT 600)
add_test(NAME e2e.hardening.kill_restart COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/kill-restart.sh
                                                 $<TARGET_FILE:railwarden> ${data}/kill-restart)
set_tests_properties(e2e.hardening.kill_restart PROPERTIES TIMEOUT 180)
