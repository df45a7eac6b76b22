# The main window's tests: the layout and the screens, on Qt's offscreen
# platform and once more under a real X server.
add_library(test_support STATIC ${CMAKE_CURRENT_SOURCE_DIR}/../support/GatedClock.cpp)
target_include_directories(test_support PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/../support)
target_link_libraries(test_support PUBLIC engine platform_core)

foreach(suite MainLayoutTest MainFormTest)
  add_executable(${suite} ${CMAKE_CURRENT_SOURCE_DIR}/${suite}.cpp ${CMAKE_CURRENT_SOURCE_DIR}/../support/WidgetTestMain.cpp)
  target_link_libraries(${suite} PRIVATE mainform test_support GTest::gtest Qt6::Test)
  # One process per suite: the screens share the ranking file beside the binary.
  add_test(NAME ${suite}.offscreen COMMAND ${suite})
  set_tests_properties(${suite}.offscreen PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS gui)
  add_test(NAME ${suite}.xvfb COMMAND xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb $<TARGET_FILE:${suite}>)
  set_tests_properties(${suite}.xvfb PROPERTIES LABELS "gui;xvfb" RESOURCE_LOCK ${suite}_rankfile)
  set_tests_properties(${suite}.offscreen PROPERTIES RESOURCE_LOCK ${suite}_rankfile)
endforeach()
