# One test program per folder below tests/ (tests/core -> test_core), each linking the whole game.
include(GoogleTest)
file(GLOB_RECURSE BD_SUPPORT_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/support/*.cpp)
add_library(bd_test_support STATIC ${BD_SUPPORT_SOURCES} ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
target_link_libraries(bd_test_support PUBLIC bd_app GTest::gtest GTest::gmock)
target_compile_definitions(bd_test_support PUBLIC BD_TEST_ASSETS="${CMAKE_SOURCE_DIR}/tests/assets"
  BD_BUMPDRIVE_EXE="$<TARGET_FILE:bumpdrive>")

file(GLOB BD_TEST_DIRS LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/tests/*)
foreach(dir ${BD_TEST_DIRS})
  get_filename_component(leaf ${dir} NAME)
  if(IS_DIRECTORY ${dir} AND NOT leaf STREQUAL "support" AND NOT leaf STREQUAL "assets")
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
    if(sources)
      add_executable(test_${leaf} ${sources})
      bd_link_game(test_${leaf})
      target_link_libraries(test_${leaf} PRIVATE bd_test_support GTest::gtest_main Threads::Threads)
      bd_warnings(test_${leaf})
      add_dependencies(test_${leaf} bumpdrive)
      # Headless drawing and sound for every test (scripts/test.sh and .ci/run set the same).
      gtest_discover_tests(test_${leaf} WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen")
    endif()
  endif()
endforeach()
