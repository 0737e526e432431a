# The register window, driven through its controls under the offscreen
# platform.
add_executable(ledgerow_window_tests
  WindowTest.cpp AccessibilityTest.cpp KeyboardTest.cpp WindowSizeTest.cpp SaveAsTest.cpp)
target_link_libraries(ledgerow_window_tests PRIVATE
  ledgerow_window ledgerow_testsupport ledger_window_test_main)
target_compile_definitions(ledgerow_window_tests PRIVATE
  LEDGER_EXAMPLES_DIR="${PROJECT_SOURCE_DIR}/examples")
gtest_discover_tests(ledgerow_window_tests
  PROPERTIES ENVIRONMENT "${LEDGER_TEST_ENV}")

# Not a test: saves pictures of the real window (output folder as argument).
add_executable(ledgerow_screenshots Screenshots.cpp)
target_link_libraries(ledgerow_screenshots PRIVATE ledgerow_window)
target_link_libraries(ledgerow_screenshots PRIVATE Qt6::Test)
target_compile_definitions(ledgerow_screenshots PRIVATE
  LEDGER_EXAMPLES_DIR="${CMAKE_SOURCE_DIR}/examples")

# Ledgerow as a screen reader sees it: the real AT-SPI bus, on a private X
# display and D-Bus session (needs xvfb, dbus, at-spi2-core, python3-pyatspi).
add_test(NAME ledgerow_screen_reader
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/screen_reader_test.sh $<TARGET_FILE:Ledgerow> ${PROJECT_SOURCE_DIR}/examples)
set_tests_properties(ledgerow_screen_reader PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 180)

# Long commands: the progress dialog and "Отмена".
add_executable(ledgerow_long_command_tests LongCommandTest.cpp)
target_include_directories(ledgerow_long_command_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/faults)
target_link_libraries(ledgerow_long_command_tests PRIVATE
  ledgerow_window ledgerow_testsupport ledger_window_test_main)
gtest_discover_tests(ledgerow_long_command_tests
  PROPERTIES ENVIRONMENT "${LEDGER_TEST_ENV}" DISCOVERY_TIMEOUT 30)
