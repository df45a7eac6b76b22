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

# The screens rendered under the default look, a dark KDE colour scheme and
# the Fusion and Windows styles must come out pixel-identical.
add_executable(look_renders ${CMAKE_CURRENT_SOURCE_DIR}/LookRenders.cpp)
target_link_libraries(look_renders PRIVATE mainform test_support engine_fixtures Qt6::Test)
add_test(NAME LookIsTheLayouts.xvfb
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/../support/run-under-xvfb
          ${CMAKE_CURRENT_SOURCE_DIR}/look-is-the-layouts.sh $<TARGET_FILE:look_renders>)
set_tests_properties(LookIsTheLayouts.xvfb PROPERTIES LABELS "gui;xvfb" RESOURCE_LOCK look_renders_rankfile TIMEOUT 120)

# The layout once more on a desktop with only DejaVu and Liberation.
add_test(NAME MainLayoutTest.fallback-fonts COMMAND MainLayoutTest)
set_tests_properties(MainLayoutTest.fallback-fonts PROPERTIES LABELS gui RESOURCE_LOCK MainLayoutTest_rankfile TIMEOUT 120
  ENVIRONMENT "QT_QPA_PLATFORM=offscreen;FONTCONFIG_FILE=${CMAKE_CURRENT_SOURCE_DIR}/../support/fallback-fonts.conf")

# And on dense screens, at whole scale factors.
foreach(scale 2 3)
  add_test(NAME MainLayoutTest.scale${scale} COMMAND MainLayoutTest)
  set_tests_properties(MainLayoutTest.scale${scale} PROPERTIES LABELS gui RESOURCE_LOCK MainLayoutTest_rankfile TIMEOUT 120
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_SCALE_FACTOR=${scale}")
endforeach()
