# Game rules met through the executable: a state-hash file that fails in the middle of a run
# stops it cleanly with exit code 2 (the same failure as an unwritable file at start, found
# late). Included from CMakeLists.txt next to this file. A whole level takes sanitizer builds
# longer than the run may last.
if(SANITIZE)
  return()
endif()
add_test(NAME e2e.rules.state_hash_write_failure_stops_the_run
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/cli-check.sh 2
                 --err-has "cannot write the state-hash file '/dev/full': No space left on device; stopping the run"
                 --err-has "Game: level 1 complete" --err-lacks "Game: level 2 complete" --err-has "stopped after"
                 --err-has "the run stopped early: the state-hash file '/dev/full' could not be written"
                 --fresh ${data}/rules-state-hash-full
                 -- $<TARGET_FILE:railwarden> --headless --max-speed --autoplay --levels 2 --seed 3
                 --data-dir ${data}/rules-state-hash-full --state-hash /dev/full)
set_tests_properties(e2e.rules.state_hash_write_failure_stops_the_run PROPERTIES TIMEOUT 300)
