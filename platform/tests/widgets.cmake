# The main of every window test, and what such tests share.
add_library(ledger_window_test_main STATIC support/WindowTestMain.cpp support/KeyTyping.h support/KeyboardOnly.h)
target_include_directories(ledger_window_test_main PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/support)
target_link_libraries(ledger_window_test_main PUBLIC ledger_widgets Qt6::Test GTest::gtest)

# Tests of the Qt widgets and dialogs; they run without a display.
add_executable(widget_tests
  StringGridTest.cpp
  StringGridCopyTest.cpp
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

# The programs' desktop ids and icons; the test carries the Ledgerow icon as
# a resource, as the program does.
add_executable(desktop_identity_tests DesktopIdentityTest.cpp)
target_link_libraries(desktop_identity_tests PRIVATE ledger_window_test_main)
target_compile_definitions(desktop_identity_tests PRIVATE
  LEDGER_DESKTOP_DIR="${PROJECT_SOURCE_DIR}/desktop" LEDGEROW_ID="${LEDGEROW_ID}" LEDGEONE_ID="${LEDGEONE_ID}")
qt_add_resources(desktop_identity_tests icon PREFIX /icons BASE ${PROJECT_SOURCE_DIR}/desktop
  FILES ${PROJECT_SOURCE_DIR}/desktop/${LEDGEROW_ID}.svg)
gtest_discover_tests(desktop_identity_tests
  PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
  DISCOVERY_TIMEOUT 30)
