# The demo dialog's template names its ids as the program's templates do.
ovram_resource_ids(${t} tests/app/DemoDialogIds.h ${d}/DemoDialog.rsc)

# The same dialogs on a real X display (Xvfb), where windows are really
# mapped, activated and painted by the window system. The X keyboard library
# hands strndup a buffer without a terminator, which strict string checks
# report; they are left out for this run only.
find_program(OVRAM_XVFB_RUN xvfb-run)
if(OVRAM_XVFB_RUN)
  function(ovram_real_display_test name filter timeout)
    add_test(NAME ${name}
             COMMAND ${CMAKE_COMMAND} -E env ${OVRAM_TEST_ENV}
                     ${OVRAM_XVFB_RUN} -a env QT_QPA_PLATFORM=xcb ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
                     $<TARGET_FILE:${t}> --gtest_filter=${filter})
    set_tests_properties(${name} PROPERTIES TIMEOUT ${timeout} WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
  endfunction()
  # The bounds are a loaded machine's: a suite that takes two minutes there
  # is not hung.
  ovram_real_display_test(app.real_display_dialogs
    DemoDialog.*:MessageBoxDlgTest.*:MessageOpsTest.*:SampleDialogTest.*:KTabDialogTest.*:KDialogTest.*:PduLogDlgTest.* 600)
  # The main frame mapped by a real window system: bars, splitters and panes
  # laid out as a person sees them.
  ovram_real_display_test(app.real_display_frame MainFrameTest.* 600)
  # The whole client, logged on in both modes, on a real window system.
  ovram_real_display_test(app.real_display_client ClientEndToEnd.* 600)
  # The location tree, the location indicator and the topology view with a
  # real pointer, focus and tips.
  ovram_real_display_test(app.real_display_views GroupViewTest.*:LocationIndicator*:TopoViewTest.* 600)
  # The location indicator from log-on to log-on under a window manager
  # that frames it some time after it is shown, as a desktop's does.
  find_program(OVRAM_OPENBOX openbox)
  if(OVRAM_OPENBOX)
    add_test(NAME app.window_manager_indicator
             COMMAND ${CMAKE_COMMAND} -E env ${OVRAM_TEST_ENV}
                     ${OVRAM_XVFB_RUN} -a env QT_QPA_PLATFORM=xcb ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
                     ${CMAKE_SOURCE_DIR}/tests/support/with-window-manager.sh
                     $<TARGET_FILE:${t}> --gtest_filter=ManagerAppLogin.TheLocationIndicatorKeepsItsPlaceFromLogOnToLogOn)
    set_tests_properties(app.window_manager_indicator PROPERTIES TIMEOUT 600 WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
  endif()

  # The program itself as an operator meets it in server mode: the real
  # executable and the server simulator, driven through the X server's
  # keyboard and mouse on a screen of a desktop's size. What it acts on is
  # found through the accessibility bus of a session D-Bus of its own.
  # Pictures of every step go to tests/operator-session/.
  find_program(OVRAM_XDOTOOL xdotool)
  find_program(OVRAM_DBUS_RUN_SESSION dbus-run-session)
  if(OVRAM_XDOTOOL AND OVRAM_DBUS_RUN_SESSION AND TARGET ovram AND TARGET ovram-server-sim)
    add_test(NAME app.operator_session_server
             COMMAND ${CMAKE_COMMAND} -E env ${OVRAM_TEST_ENV} QT_QPA_PLATFORM=xcb ASAN_OPTIONS=detect_leaks=0
                     ${CMAKE_SOURCE_DIR}/tests/support/desktop-session.sh
                     /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tests/app/operator_session.py
                     --ovram $<TARGET_FILE:ovram> --sim $<TARGET_FILE:ovram-server-sim>
                     --source ${CMAKE_SOURCE_DIR} --out ${CMAKE_BINARY_DIR}/tests/operator-session)
    set_tests_properties(app.operator_session_server PROPERTIES TIMEOUT 900 WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
  endif()
endif()

# A dialog test queries the server simulator's tables through the server
# driver, the simulator's code in-process.
ovram_resource_ids(${t} tests/app/TypedQueryDialogIds.h ${d}/TypedQueryDialog.rsc)
# The sample dialog of the window bases, written as the program's dialogs are.
ovram_resource_ids(${t} tests/app/SampleDialogIds.h ${d}/SampleDialog.rsc)
# The list dialog base's own test dialog.
ovram_resource_ids(${t} tests/app/ListDialogIds.h ${d}/ListDialog.rsc)
include(${CMAKE_SOURCE_DIR}/tools/server_sim/sim_lib.cmake)
target_link_libraries(${t} PRIVATE ovram_server_sim_lib)
