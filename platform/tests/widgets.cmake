# The main of every window test, and what such tests share.
add_library(ledger_window_test_main STATIC support/WindowTestMain.cpp support/KeyTyping.h)
target_include_directories(ledger_window_test_main PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/support)
target_link_libraries(ledger_window_test_main PUBLIC ledger_widgets Qt6::Test GTest::gtest)

# Tests of the Qt widgets and dialogs; they run without a display.
add_executable(widget_tests
  StringGridTest.cpp
  GridRowSourceTest.cpp
  ApplicationTest.cpp
)
target_link_libraries(widget_tests PRIVATE ledger_window_test_main)
gtest_discover_tests(widget_tests
  PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
  DISCOVERY_TIMEOUT 30)

# Draws a grid and a disabled group box to PNG files for a look by eye.
add_executable(widget_screenshots WidgetScreenshots.cpp)
target_link_libraries(widget_screenshots PRIVATE ledger_widgets)
