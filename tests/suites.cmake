# Suites of the native services and the shell.
if(TARGET native)
    pippalo_test_suite(native_tests native native_desktop PkgConfig::SDL2 SQLite::SQLite3)
endif()
if(TARGET shell_lib)
    pippalo_test_suite(shell_tests shell shell_lib)
endif()
# The shipped assets under res/: atlases, images, sounds, the armature and the panels.
if(TARGET engine_ui AND TARGET engine_armature AND TARGET engine_audio)
    pippalo_test_suite(assets_tests assets engine_ui engine_armature engine_audio nlohmann_json::nlohmann_json)
endif()
