# The main window's tests: the layout and the screens, on Qt's offscreen
# platform and once more under a real X server.
add_library(test_support STATIC ${CMAKE_CURRENT_SOURCE_DIR}/../support/GatedClock.cpp)
target_include_directories(test_support PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/../support)
target_link_libraries(test_support PUBLIC engine platform_core)

foreach(suite MainLayoutTest MainFormTest)
  add_executable(${suite} ${CMAKE_CURRENT_SOURCE_DIR}/${suite}.cpp ${CMAKE_CURRENT_SOURCE_DIR}/../support/WidgetTestMain.cpp)
  target_link_libraries(${suite} PRIVATE mainform test_support engine_fixtures full_disk GTest::gtest Qt6::Test)
  # One process per suite: the screens share the ranking file beside the binary.
  add_test(NAME ${suite}.offscreen COMMAND ${suite})
  set_tests_properties(${suite}.offscreen PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS gui)
  add_test(NAME ${suite}.xvfb COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/../support/run-under-xvfb $<TARGET_FILE:${suite}>)
  set_tests_properties(${suite}.xvfb PROPERTIES LABELS "gui;xvfb")
  set_tests_properties(${suite}.offscreen ${suite}.xvfb PROPERTIES RESOURCE_LOCK ${suite}_rankfile TIMEOUT 120)
endforeach()
