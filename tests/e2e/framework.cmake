# Framework start-up seen from the executable: the game kit's sound manager joins start-up.
add_test(NAME e2e.kit_sound_manager_created
         COMMAND ${run} 0 --stderr-has "GameKitSoundManager: created under the singleton root" --
                 $<TARGET_FILE:railwarden> --headless --frames 300 --max-speed --data-dir ${data}/kit-sound)
