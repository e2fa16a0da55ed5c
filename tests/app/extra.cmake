# The same dialogs on a real X display (Xvfb), where windows are really
# mapped, activated and painted by the window system.
find_program(OVRAM_XVFB_RUN xvfb-run)
if(OVRAM_XVFB_RUN)
  add_test(NAME app.real_display_dialogs
           COMMAND ${OVRAM_XVFB_RUN} -a env QT_QPA_PLATFORM=xcb $<TARGET_FILE:${t}>
                   --gtest_filter=DemoDialog.*:MessageBoxDlgTest.*:MessageOpsTest.*)
  set_tests_properties(app.real_display_dialogs PROPERTIES TIMEOUT 120 WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
endif()
