# The window tests drive the real TForm1 and EditBox with Qt Test's key and
# mouse events, offscreen.
add_executable(ledgeone_window_tests
  WindowTest.cpp
  EditBoxTest.cpp
  KeyboardTest.cpp
  AccessibilityTest.cpp
  WindowSizeTest.cpp
)
target_link_libraries(ledgeone_window_tests PRIVATE
  ledgeone_window ledger_window_test_main)
gtest_discover_tests(ledgeone_window_tests
  PROPERTIES ENVIRONMENT "${LEDGER_TEST_ENV}")

# Not a test: shows the window with an object created and edited and saves
# it as a PNG (argv[1], default docs/ledgeone.png).
add_executable(ledgeone_screenshot Screenshot.cpp)
target_link_libraries(ledgeone_screenshot PRIVATE ledgeone_window Qt6::Test)
target_include_directories(ledgeone_screenshot PRIVATE ${PROJECT_SOURCE_DIR}/platform/widgets/tests/support)

# What Orca says while a user works Ledgeone with the keyboard (as for
# Ledgerow's ledgerow_orca).
add_test(NAME ledgeone_orca
  COMMAND ${PROJECT_SOURCE_DIR}/tests/support/orca-speech.sh $<TARGET_FILE:Ledgeone>
    ${CMAKE_CURRENT_SOURCE_DIR}/orca_steps.txt)
# One screen reader at a time: each needs the processor in time for its
# answers to the key events.
set_tests_properties(ledgeone_orca PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 180 RESOURCE_LOCK screen_reader)

# The creation read the same way every time: the steps up to the name box,
# five times over, each with a fresh Ledgeone under the same Orca.
add_test(NAME ledgeone_orca_create
  COMMAND ${PROJECT_SOURCE_DIR}/tests/support/orca-speech.sh $<TARGET_FILE:Ledgeone>
    ${CMAKE_CURRENT_SOURCE_DIR}/orca_create_steps.txt . 5)
set_tests_properties(ledgeone_orca_create PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 340 RESOURCE_LOCK screen_reader)
