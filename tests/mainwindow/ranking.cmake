# Tests of the ranking: comma text, the ranking file, order and marks, the
# date text and the list rows. Included by this folder's CMakeLists.txt.
add_executable(ranking_tests
  ${CMAKE_CURRENT_LIST_DIR}/CommaTextTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RankingTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RankDateTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RankFileTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RankViewTest.cpp)
target_link_libraries(ranking_tests PRIVATE ranking GTest::gtest_main)
# The list view tests start an application on the offscreen platform unless
# another one is asked for.
gtest_discover_tests(ranking_tests DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES)
