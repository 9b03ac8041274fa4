# Third-party libraries, all from Debian packages (see scripts/install-deps).
find_package(Threads REQUIRED)
find_package(fmt REQUIRED)
find_package(glm REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(CLI11 REQUIRED)
if(SANITIZE STREQUAL "thread")
  # The thread sanitizer sees only instrumented code, and oneTBB orders the job hand-offs inside
  # itself: a thread-sanitizer build links oneTBB built with the sanitizer (scripts/onetbb-tsan,
  # cached beside the sources), never Debian's. The test binaries find it through their rpath.
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env CXX=${CMAKE_CXX_COMPILER} ${CMAKE_SOURCE_DIR}/scripts/onetbb-tsan
    OUTPUT_VARIABLE tsan_tbb_dir
    OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE tsan_tbb_result)
  if(NOT tsan_tbb_result EQUAL 0)
    message(FATAL_ERROR "scripts/onetbb-tsan could not build oneTBB with the thread sanitizer (see above)")
  endif()
  set(TBB_DIR "${tsan_tbb_dir}" CACHE PATH "oneTBB's CMake package folder" FORCE)
  find_package(TBB REQUIRED CONFIG NO_DEFAULT_PATH)
else()
  find_package(TBB REQUIRED)
endif()
find_package(PkgConfig REQUIRED)
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
# libcurl and SDL2 for their headers: the engine opens them at run time, when first needed.
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
pkg_check_modules(CRYPTO REQUIRED IMPORTED_TARGET libcrypto)
find_package(SDL2 REQUIRED)
if(RAILWARDEN_TESTS)
  find_package(GTest REQUIRED)
endif()
if(RAILWARDEN_BENCH)
  find_package(benchmark REQUIRED)
endif()
