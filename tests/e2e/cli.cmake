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
