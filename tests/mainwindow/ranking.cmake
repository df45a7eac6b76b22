# Tests of the ranking: comma text, the ranking file, order and marks, the
# date text and the list rows. Included by this folder's CMakeLists.txt.
# A real full disk, for these tests and the main window's.
add_library(full_disk STATIC ${CMAKE_CURRENT_LIST_DIR}/../support/FullDisk.cpp)
target_include_directories(full_disk PUBLIC ${CMAKE_CURRENT_LIST_DIR}/../support)
target_link_libraries(full_disk PUBLIC Qt6::Core)

add_executable(ranking_tests
  ${CMAKE_CURRENT_LIST_DIR}/CommaTextTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RankingTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RankDateTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RankFileTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RankFileSafetyTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RankViewTest.cpp)
target_link_libraries(ranking_tests PRIVATE ranking full_disk GTest::gtest_main)
# The list view tests start an application on the offscreen platform unless
# another one is asked for.
gtest_discover_tests(ranking_tests DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES)

# One copy of the program's ranking, for the tests of two copies at once.
# Beside the tests, where they look for it.
add_executable(rank_instance ${CMAKE_CURRENT_LIST_DIR}/RankInstance.cpp)
target_link_libraries(rank_instance PRIVATE ranking)
add_dependencies(ranking_tests rank_instance)

# Once more as an unprivileged user: as root the tests of read-only folders
# and unreadable files have nothing to show and skip.
add_test(NAME ranking_tests.unprivileged
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/../support/run-unprivileged $<TARGET_FILE:ranking_tests> $<TARGET_FILE:rank_instance>)
