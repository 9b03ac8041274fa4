# Worker hops: start-up reaches the level on a single CPU, and seeded fixed-frame-time runs
# repeat exactly (the frame count, not the machine's speed, decides where a hop comes back).
find_program(TASKSET_PROGRAM taskset)
if(TASKSET_PROGRAM)
  add_test(NAME e2e.workers.one_cpu_reaches_the_level
           COMMAND ${run} 0 --stderr-has "Game: level 1 started" -- ${TASKSET_PROGRAM} -c 0 $<TARGET_FILE:railwarden>
                   --headless --max-speed --autoplay --frames 3000 --log-level debug --data-dir ${data}/one-cpu)
  set_tests_properties(e2e.workers.one_cpu_reaches_the_level PROPERTIES TIMEOUT 900)
endif()
# Two runs of 20,000 frames take about a minute; under a sanitizer far longer than CI can give
# them, so sanitizer builds leave the comparison to the plain one (it checks repetition, which
# does not depend on the build).
if(NOT SANITIZE)
  add_test(NAME e2e.workers.seeded_runs_repeat
           COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/seeded-repeat.sh $<TARGET_FILE:railwarden> ${data}/seeded-repeat)
  set_tests_properties(e2e.workers.seeded_runs_repeat PROPERTIES TIMEOUT 1500)
endif()
if(sanitizer_env AND TASKSET_PROGRAM)
  set_tests_properties(e2e.workers.one_cpu_reaches_the_level PROPERTIES ENVIRONMENT "${sanitizer_env}")
endif()
