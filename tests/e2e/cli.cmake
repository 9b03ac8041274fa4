# The command line and the log as a person meets them: flags checked with readable messages,
# --scene alone, the log file's run header. Included from CMakeLists.txt next to this file.
set(cli ${CMAKE_CURRENT_SOURCE_DIR}/cli-check.sh)
set(game $<TARGET_FILE:railwarden>)

# A scene asked for by name is the whole run: neither the splash nor the level loads over it.
add_test(NAME e2e.cli.scene_alone
         COMMAND ${cli} 0 --err-has "scene 'BackendTestScene' loaded" --err-has "BackendTestScene: image rect"
                 --err-lacks "SplashScreen" --err-lacks "core state" --err-lacks "scene 'Level'" --err-lacks "Ride:"
                 -- ${game} --headless --max-speed --frames 120 --scene BackendTestScene --log-level debug
                 --data-dir ${data}/cli-scene)

# Numbers say what they take, in words, whatever was typed instead.
foreach(case "zero|0" "negative|-5" "word|abc" "fraction|1.5" "trailing_letters|12x" "empty|")
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 label)
  list(LENGTH parts n)
  set(bad "")
  if(n GREATER 1)
    list(GET parts 1 bad)
  endif()
  add_test(NAME e2e.cli.frames_refuses_${label}
           COMMAND ${cli} 2 --err-has "--frames takes a whole number of frames, 1 or more, not '${bad}'"
                   -- ${game} --headless --frames "${bad}" --data-dir ${data}/cli-frames)
endforeach()
add_test(NAME e2e.cli.frames_refuses_too_many
         COMMAND ${cli} 2 --err-has "--frames takes a whole number of frames, 1 or more; '99999999999' is more than 2147483647"
                 -- ${game} --headless --frames 99999999999 --data-dir ${data}/cli-frames)
foreach(case "negative|-1" "word|abc" "too_large|4294967296")
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 label)
  list(GET parts 1 bad)
  add_test(NAME e2e.cli.seed_refuses_${label}
           COMMAND ${cli} 2 --err-has "--seed takes a whole number from 0 to 4294967295"
                   -- ${game} --headless --frames 1 --seed ${bad} --data-dir ${data}/cli-seed)
endforeach()
# 0 is a seed like any other, not a request for one from the clock.
add_test(NAME e2e.cli.seed_zero_is_a_seed
         COMMAND ${cli} 0 --err-has "random seed: 0"
                 -- ${game} --headless --max-speed --frames 1 --seed 0 --log-level debug --scene BackendTestScene
                 --data-dir ${data}/cli-seed)

# A screenshot that cannot be written is refused before the run starts, naming the reason.
file(MAKE_DIRECTORY ${data}/cli-shot)
file(WRITE ${data}/cli-shot/plain-file "not a folder")
set(shot_cases
    "not_png|${data}/cli-shot/shot.jpg|the file name 'shot.jpg' does not end in .png"
    "missing_folder|${data}/cli-shot/no-such-folder/shot.png|the folder '${data}/cli-shot/no-such-folder' does not exist"
    "under_a_file|${data}/cli-shot/plain-file/shot.png|'${data}/cli-shot/plain-file' is a file, not a folder"
    "deep_under_a_file|${data}/cli-shot/plain-file/a/b/shot.png|'${data}/cli-shot/plain-file' is a file, not a folder"
    "folder_itself|${data}/cli-shot|'${data}/cli-shot' is a folder"
    "unwritable_folder|/proc/railwarden-shot.png|the folder '/proc' cannot be written")
foreach(case IN LISTS shot_cases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 label)
  list(GET parts 1 file)
  list(GET parts 2 says)
  # --frames is large and there is no --max-speed: only a check before the run ends it quickly.
  add_test(NAME e2e.cli.screenshot_refuses_${label}
           COMMAND ${cli} 2 --err-has "--screenshot: ${says}" --err-lacks "data folder:"
                   -- ${game} --headless --frames 100000 --screenshot ${file} --data-dir ${data}/cli-shot-data)
  set_tests_properties(e2e.cli.screenshot_refuses_${label} PROPERTIES TIMEOUT 30)
endforeach()

# --help says what each checked flag takes and what --scene leaves out, and the README's
# Running section names the same flags.
add_test(NAME e2e.cli.help_says_what_flags_take
         COMMAND ${cli} 0 --out-has "--frames N" --out-has "1 or more" --out-has "0 is a seed like any other"
                 --out-has "a name ending in .png in an existing, writable folder"
                 --out-has "without the normal start-up" -- ${game} --help)
add_test(NAME e2e.cli.help_matches_readme
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/help-matches-readme.sh ${game} ${CMAKE_SOURCE_DIR}/README.md)

# The log file opens each run with date, time, version and command line, and times each line;
# the terminal shows the lines as before.
add_test(NAME e2e.cli.log_file_run_header
         COMMAND ${cli} 0 --fresh ${data}/cli-log
                 --file-has ${data}/cli-log/railwarden/railwarden.log
                 "^=== run started [0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2} [-+][0-9]{4}, version [0-9.]+, command line: .*railwarden --headless --frames 3 --scene BackendTestScene --data-dir '.*cli log data'$"
                 --file-has ${data}/cli-log/railwarden/railwarden.log "^ *[0-9]+\\.[0-9]{3}s \\[info\\] stopped after 3 frames$"
                 --err-has "stopped after 3 frames" --err-lacks "[info]" --err-lacks "=== run started"
                 -- env XDG_STATE_HOME=${data}/cli-log ${game} --headless --frames 3 --scene BackendTestScene
                 --data-dir "${data}/cli log data")

# A missing or broken remote-configuration file is reported even by a run too short to fetch.
file(WRITE ${data}/cli-broken-config.json "{not json")
add_test(NAME e2e.cli.remote_config_missing_at_start
         COMMAND ${cli} 0 --err-once "remote config: ${data}/cli-no-such-config.json: cannot be opened"
                 -- ${game} --headless --frames 1 --remote-config ${data}/cli-no-such-config.json
                 --data-dir ${data}/cli-rc-missing)
add_test(NAME e2e.cli.remote_config_broken_at_start
         COMMAND ${cli} 0 --err-once "remote config: ${data}/cli-broken-config.json: not valid JSON"
                 -- ${game} --headless --frames 1 --remote-config ${data}/cli-broken-config.json
                 --data-dir ${data}/cli-rc-broken)

# Without a sound card the audio library's reasons go to the log at debug level; the terminal
# shows only the game's own line. An ALSA set-up with no devices stands in for a machine
# without a sound card.
file(WRITE ${data}/cli-no-sound-card.conf "# no devices\n")
set(no_card env SDL_AUDIODRIVER=alsa ALSA_CONFIG_PATH=${data}/cli-no-sound-card.conf)
add_test(NAME e2e.cli.no_sound_card_one_line
         COMMAND ${cli} 0 --err-once "the game plays silent" --err-lacks "ALSA lib"
                 -- ${no_card} xvfb-run -a -s "-screen 0 640x480x24" ${game} --scene BackendTestScene --frames 3
                 --data-dir ${data}/cli-no-card)
add_test(NAME e2e.cli.no_sound_card_reasons_at_debug
         COMMAND ${cli} 0 --err-has "debug: ALSA: " --err-once "the game plays silent" --err-lacks "ALSA lib"
                 -- ${no_card} xvfb-run -a -s "-screen 0 640x480x24" ${game} --scene BackendTestScene --frames 3
                 --log-level debug --data-dir ${data}/cli-no-card-debug)
set_tests_properties(e2e.cli.no_sound_card_one_line e2e.cli.no_sound_card_reasons_at_debug PROPERTIES TIMEOUT 120)
if(sanitizer_env)
  set_tests_properties(e2e.cli.no_sound_card_one_line e2e.cli.no_sound_card_reasons_at_debug
                       PROPERTIES ENVIRONMENT "${sanitizer_env}")
endif()

# A scene name that is not registered is answered with the names that are.
add_test(NAME e2e.cli.unknown_scene_lists_the_scenes
         COMMAND ${cli} 2 --err-has "there is no scene 'NoSuchScene'; --scene takes a registered scene name: "
                 --err-has "BackendTestScene" -- ${game} --headless --frames 1 --scene NoSuchScene
                 --data-dir ${data}/cli-unknown-scene)

# Release builds (-O3) once warned in these files, where the optimiser took string joins
# and a braced temporary for faults. The test builds them that way with -Werror; the target is
# not part of `all`. Sanitizer builds have warnings of their own at -O3 and skip it.
if(NOT SANITIZE)
  add_library(cli_release_warnings OBJECT EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/game/flow/ExtensionString.cpp
                                                           ${CMAKE_SOURCE_DIR}/game/economy/MoneyObjectUi.cpp
                                                           ${CMAKE_SOURCE_DIR}/app/main.cpp)
  target_link_libraries(cli_release_warnings PRIVATE content CLI11::CLI11)
  target_compile_options(cli_release_warnings PRIVATE -O3 -DNDEBUG -Werror)
  add_test(NAME e2e.cli.release_build_warnings
           COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target cli_release_warnings)
  set_tests_properties(e2e.cli.release_build_warnings PROPERTIES TIMEOUT 300)
endif()
