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

# A newline, an escape sequence or a NUL in a remote-configuration value or in the data folder's
# name is written escaped, on its entry's own line, in the terminal and in the log file.
add_test(NAME e2e.cli.log_lines_escape_control_characters
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/cli-one-line.sh ${game} ${data}/cli-one-line)
set_tests_properties(e2e.cli.log_lines_escape_control_characters PROPERTIES TIMEOUT 120)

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

# Flags given twice or without their value, and a log level that is none, are answered in our
# own words, saying what the flag takes, before anything starts ("^" stands for ";" in the table).
set(flag_use_cases
    "frames_missing_at_end|--frames takes a whole number of frames, 1 or more^ none was given|--headless^--frames"
    "frames_missing_before_a_flag|--frames takes a whole number of frames, 1 or more^ none was given|--frames^--headless"
    "data_dir_missing|--data-dir takes a folder^ none was given|--headless^--data-dir"
    "scene_missing|--scene takes a registered scene name^ none was given|--scene^--max-speed"
    "log_level_missing|--log-level takes debug, info, warning or error^ none was given|--log-level"
    "headless_twice|--headless is given twice^ give it once|--headless^--headless"
    "frames_twice|--frames is given twice^ give it once, with a whole number of frames, 1 or more|--frames^1^--frames=2"
    "data_dir_twice|--data-dir is given twice^ give it once, with a folder|--data-dir^${data}/cli-a^--data-dir^${data}/cli-b"
    "log_level_unknown|--log-level takes debug, info, warning or error, not 'loud'|--log-level^loud"
    "seed_empty_after_equals|--seed takes a whole number from 0 to 4294967295^ the value is empty|--seed="
    "state_hash_empty_after_equals|--state-hash takes a file name^ the value is empty|--state-hash="
    "data_dir_missing_before_a_flag_with_its_value|--data-dir takes a folder^ none was given|--data-dir^--seed=3"
    "data_dir_missing_before_the_end_of_flags|--data-dir takes a folder^ none was given|--data-dir^--^x"
    "data_dir_dash_value|--data-dir takes a folder^ '-dash' looks like a flag: write --data-dir=-dash (or ./-dash) if it is the folder|--headless^--data-dir^-dash"
    "screenshot_double_dash_value|--screenshot takes a file name ending in .png^ '--shot.png' looks like a flag: write --screenshot=--shot.png (or ./--shot.png) if it is the file|--screenshot^--shot.png^--headless"
    "scene_dash_value|--scene takes a registered scene name^ '-x' looks like a flag: write --scene=-x if it is the scene|--scene^-x")
foreach(case IN LISTS flag_use_cases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 label)
  list(GET parts 1 says)
  string(REPLACE "^" ";" says "${says}")
  list(SUBLIST parts 2 -1 args)
  string(REPLACE "^" ";" args "${args}")
  add_test(NAME e2e.cli.flag_use_${label}
           COMMAND ${cli} 2 --err-has "${says}" --err-lacks "required" --err-lacks "data folder:"
                   -- ${game} ${args})
endforeach()

# A value that starts with "-" is taken as the message says: after "=", or as ./-dash.
file(MAKE_DIRECTORY ${data}/cli-dash)
foreach(case "after_equals|--data-dir=-equals|-equals" "after_dot_slash|--data-dir^./-slash|./-slash")
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 label)
  list(GET parts 1 args)
  list(GET parts 2 folder)
  string(REPLACE "^" ";" args "${args}")
  add_test(NAME e2e.cli.dash_value_taken_${label}
           COMMAND ${cli} 0 --fresh ${data}/cli-dash/${folder} --err-has "data folder: ${folder}"
                   --err-has "stopped after 1 frames"
                   -- env XDG_STATE_HOME=${data}/cli-dash/state-${label} ${game} --headless --frames 1 --scene BackendTestScene
                   ${args})
  set_tests_properties(e2e.cli.dash_value_taken_${label} PROPERTIES WORKING_DIRECTORY ${data}/cli-dash)
endforeach()

# An empty value would quietly mean the default (or the current folder): each is refused.
foreach(case "data_dir|--data-dir|a folder" "scene|--scene|a registered scene name"
             "screenshot|--screenshot|a file name ending in .png"
             "remote_config|--remote-config|a JSON file or an http(s) URL")
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 label)
  list(GET parts 1 flag)
  list(GET parts 2 takes)
  add_test(NAME e2e.cli.empty_value_refused_${label}
           COMMAND ${cli} 2 --err-has "${flag} takes ${takes}; the value is empty" --err-lacks "data folder:"
                   -- env XDG_DATA_HOME=${data}/cli-empty ${game} --headless --frames 1 ${flag} "")
endforeach()

# Without HOME (or with a relative one) and without XDG_DATA_HOME there is no place for the
# saves but the current folder: the run stops, saying to pass --data-dir.
foreach(case "home_unset|-u^HOME" "home_relative|HOME=relative/home" "xdg_relative|-u^HOME^XDG_DATA_HOME=rel/data")
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 label)
  list(SUBLIST parts 1 -1 environment)
  string(REPLACE "^" ";" environment "${environment}")
  add_test(NAME e2e.cli.no_data_folder_${label}
           COMMAND ${cli} 1 --err-has "pass --data-dir DIR" --err-lacks "data folder:"
                   -- env -u XDG_DATA_HOME ${environment} ${game} --headless --frames 1 --scene BackendTestScene)
endforeach()
# With --data-dir the run goes on, and only the log file is missing.
add_test(NAME e2e.cli.no_home_with_data_dir_runs_without_a_log_file
         COMMAND ${cli} 0 --err-once "no log file: neither XDG_STATE_HOME nor HOME is set" --err-has "stopped after 1 frames"
                 -- env -u HOME -u XDG_STATE_HOME ${game} --headless --frames 1 --scene BackendTestScene
                 --data-dir ${data}/cli-no-home)

# A file name the folder cannot take, with the screenshot's temporary name beside it, is refused
# before the run.
string(REPEAT "s" 300 long_name)
string(REPEAT "s" 240 near_limit_name)
foreach(case "over_the_limit|${long_name}.png|304" "temporary_over_the_limit|${near_limit_name}.png|244")
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 label)
  list(GET parts 1 name)
  list(GET parts 2 bytes)
  add_test(NAME e2e.cli.screenshot_refuses_name_${label}
           COMMAND ${cli} 2 --err-has "--screenshot: the file name is ${bytes} bytes long; use at most"
                   --err-lacks "data folder:"
                   -- ${game} --headless --frames 100000 --screenshot ${data}/cli-shot/${name} --data-dir ${data}/cli-shot-data)
endforeach()

# A closed terminal stops the run as the other stop requests do: exit code 0 and the stop line.
# A hang-up or an interrupt the caller set to be ignored (nohup, a shell's background job) does
# not stop it; SIGTERM then does, cleanly.
foreach(case "sigHUP|HUP|default" "sigINT|INT|default" "sigTERM|TERM|default" "sigHUP_ignored_by_the_caller|HUP|ignored"
             "sigINT_ignored_by_the_caller|INT|ignored")
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 label)
  list(GET parts 1 signal)
  list(GET parts 2 how)
  if(how STREQUAL "default")
    set(name e2e.cli.stops_cleanly_on_${label})
  else()
    set(name e2e.cli.runs_on_${label})
  endif()
  add_test(NAME ${name}
           COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/cli-stop-signal.sh ${signal} ${how} ${game} ${data}/cli-signal-${label})
  set_tests_properties(${name} PROPERTIES TIMEOUT 60)
  if(sanitizer_env)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${sanitizer_env}")
  endif()
endforeach()

# A scene name that is not registered is answered with the names that are.
add_test(NAME e2e.cli.unknown_scene_lists_the_scenes
         COMMAND ${cli} 2 --err-has "there is no scene 'NoSuchScene'; --scene takes a registered scene name: "
                 --err-has "BackendTestScene" -- ${game} --headless --frames 1 --scene NoSuchScene
                 --data-dir ${data}/cli-unknown-scene)

# Refused values touch nothing: no data folder is made and no state-hash file emptied.
add_test(NAME e2e.cli.refused_values_touch_nothing
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/cli-untouched.sh ${game} ${data}/cli-untouched)

# Flags that each work alone but together would run for ever or write nothing are refused before
# the run; the level scene asked for by name still plays levels and keeps both.
foreach(case "levels_with_another_scene|--levels counts completed levels, but --scene VornTestTimer plays no level|--headless;--autoplay;--levels;1;--scene;VornTestTimer"
             "levels_headless_without_autoplay|--levels with --headless needs --autoplay|--headless;--levels;1"
             "state_hash_with_another_scene|--state-hash writes a line at each completed level, but --scene BackendTestScene plays no level|--headless;--autoplay;--scene;BackendTestScene;--state-hash;${data}/cli-combination.txt")
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 label)
  list(GET parts 1 message)
  list(SUBLIST parts 2 -1 flags)
  add_test(NAME e2e.cli.refuses_${label}
           COMMAND ${cli} 2 --err-has "${message}" -- ${game} ${flags} --data-dir ${data}/cli-combination)
endforeach()
add_test(NAME e2e.cli.level_scene_keeps_levels_and_state_hash
         COMMAND ${cli} 0 --err-has "stopped after 1 frames"
                 -- ${game} --headless --autoplay --max-speed --frames 1 --levels 1 --scene Level
                 --state-hash ${data}/cli-level-scene.txt --data-dir ${data}/cli-level-scene)

# Words the command line does not take are listed as they were typed.
add_test(NAME e2e.cli.extra_words_in_their_order
         COMMAND ${cli} 2 --err-has "The following arguments were not expected: extra positional words"
                 -- ${game} --headless --frames 1 extra positional words --data-dir ${data}/cli-extra)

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
