# The register window, driven through its controls under the offscreen
# platform.
add_executable(ledgerow_window_tests WindowTest.cpp)
target_link_libraries(ledgerow_window_tests PRIVATE
  ledgerow_window ledgerow_testsupport ledger_window_test_main)
gtest_discover_tests(ledgerow_window_tests
  PROPERTIES ENVIRONMENT "${LEDGER_TEST_ENV}")

# Not a test: saves pictures of the real window (output folder as argument).
add_executable(ledgerow_screenshots Screenshots.cpp)
target_link_libraries(ledgerow_screenshots PRIVATE ledgerow_window)
target_link_libraries(ledgerow_screenshots PRIVATE Qt6::Test)
target_compile_definitions(ledgerow_screenshots PRIVATE
  LEDGER_EXAMPLES_DIR="${CMAKE_SOURCE_DIR}/examples")

# Long commands: the progress dialog and "Отмена".
add_executable(ledgerow_long_command_tests LongCommandTest.cpp)
target_include_directories(ledgerow_long_command_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/faults)
target_link_libraries(ledgerow_long_command_tests PRIVATE
  ledgerow_window ledgerow_testsupport ledger_window_test_main)
gtest_discover_tests(ledgerow_long_command_tests
  PROPERTIES ENVIRONMENT "${LEDGER_TEST_ENV}" DISCOVERY_TIMEOUT 30)
