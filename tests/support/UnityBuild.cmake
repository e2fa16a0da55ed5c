# With OVRAM_TEST_UNITY (scripts/test.sh sets it) the test executables
# compile the groups of files named below as one compiler run per group: a
# test file's own code is small beside the framework and library templates
# it instantiates (matchers, printers, containers, the fixtures' helpers),
# which a group instantiates, compiles and instruments once instead of once
# per file. In the sanitizer build a group of eight takes about half the CPU
# time of its files compiled one by one. Developers' builds leave it off, so
# a change to one test file recompiles only that file.
#
# A group is one translation unit, so the names a file keeps to itself (an
# anonymous namespace's `kTemplates`, a `using Rows = ...`) must not meet
# another's in its group; the groups below were checked so. A file named in
# no group (every new one) compiles alone, so adding a test never breaks a
# group. To add a file to a group, check the group still compiles
# (-DOVRAM_TEST_UNITY=ON); a clash fails with "redefinition of ...".
option(OVRAM_TEST_UNITY "Compile the groups of test files of tests/support/UnityBuild.cmake" OFF)

# Paths under tests/, a group per string.
set(OVRAM_TEST_UNITY_GROUPS
    "app/AboutDlgTest.cpp app/BeepThread_mt.cpp app/ClientEndToEnd_mt.cpp app/ClientOptionsDlgTest.cpp
     app/CommWaitDlgTest.cpp app/CommWaitDriverTest.cpp app/DateUserStringTest.cpp app/DemoDialogTest.cpp"
    "app/EntityCombosTest.cpp app/GroupViewTest.cpp app/GroupView_mt.cpp app/IEPictureTest.cpp
     app/KListDialogTest.cpp app/ListMenusTest.cpp app/LocationDlgTest.cpp"
    "app/LocationIndicatorDlgTest.cpp app/LoginDlgTest.cpp app/MainFrameServerTest.cpp
     app/MainFrameTest.cpp app/ManagerAppLogin_mt.cpp app/ManagerAppSettingsTest.cpp
     app/ManagerAppStartTest.cpp app/MapSettingDlgTest.cpp"
    "app/MessageBoxDlgTest.cpp app/MessageOpsTest.cpp app/NetDrvUi_mt.cpp app/PduLogCredentialsTest.cpp
     app/PduLogDlgTest.cpp app/PduLogDriversTest.cpp app/PduPrintersTest.cpp app/RackMapFrameTest.cpp"
    "app/RowColorsTest.cpp app/SampleDialogTest.cpp app/SkinDlgTest.cpp app/TrapRingTest.cpp
     app/TrapRing_mt.cpp app/TypedQueryDialogTest.cpp"
    "bridge/UpstreamCosMappingDlgTest.cpp bridge/DhcpRelayDlgsTest.cpp bridge/FdbAdmissionDlgTest.cpp
     bridge/FdbEntryListDlgTest.cpp bridge/IgmpSettingDlgsTest.cpp bridge/LinkAggregationDlgTest.cpp
     bridge/MacSpoofingStatusListDlgTest.cpp"
    "xdsl/ProtocolVlanDlgsTest.cpp bridge/PvcAccessControlOpenerTest.cpp bridge/RstpDlgTest.cpp
     bridge/SfpInformationStatusDlgTest.cpp bridge/StatusItemPagesTest.cpp xdsl/VlanBitmapDlgsTest.cpp"
    "comm/CommLogTest.cpp comm/CommLog_mt.cpp comm/DataStoreBridge_mt.cpp comm/EmsCodecTest.cpp
     comm/EmsNetDrvContention_mt.cpp comm/EmsNetDrvSim_mt.cpp comm/EmsNetDrvStall_mt.cpp
     comm/EmsPduTest.cpp"
    "comm/LargeNetworkSim_mt.cpp comm/NetDrvEngine_mt.cpp comm/NetDrvStop_mt.cpp
     comm/OperationLogTest.cpp comm/ReceiveAreaTest.cpp comm/RecordsAlarmTest.cpp
     comm/RecordsBridgeTest.cpp comm/RecordsCatalogueTest.cpp"
    "comm/RecordsCommandTest.cpp comm/RecordsLocationTest.cpp comm/RecordsNeSystemTest.cpp
     comm/RecordsPmTest.cpp comm/RecordsProfileTest.cpp comm/RecordsXdslPortTest.cpp
     comm/ServerSimProcessTest.cpp comm/SimRecordTablesTest.cpp"
    "core/AppendFileAndTrimTest.cpp core/DataStoreTest.cpp core/DefinitionFileTest.cpp
     core/DispatcherTest.cpp core/Dispatcher_mt.cpp core/EmsMsgTest.cpp core/EntityAddressTest.cpp
     core/EntityModelTest.cpp"
    "core/EntityNodeTest.cpp core/IniFileTest.cpp core/MapFileTest.cpp core/Md5Test.cpp
     core/NetDrvErrorTest.cpp core/PathUtilTest.cpp core/PrivilegeTest.cpp core/ProfileTest.cpp"
    "core/Profile_mt.cpp core/QtLeakSuppressions.cpp core/SampleConfigTest.cpp core/SampleFilesTest.cpp
     core/SettingsTest.cpp core/SkinFileTest.cpp core/SkinLayoutTest.cpp core/SkinRenderTest.cpp"
    "core/SkinSamplePanelTest.cpp core/SkinShapeParseTest.cpp core/SkinTextTest.cpp
     core/ThreadMutex_mt.cpp core/icmp/IcmpPacketTest.cpp core/icmp/LoopbackPing_mt.cpp
     core/icmp/PingSupersession_mt.cpp"
    "core/BitArrayTest.cpp core/DateTimeTest.cpp core/LogFontTest.cpp core/NetAddressTest.cpp
     core/TextCompareTest.cpp core/TextFieldsTest.cpp"
    "fault_pm/ActiveAlarmEventDlgTest.cpp fault_pm/AdslCurrentPmDlgTest.cpp
     fault_pm/AlarmHistoryTest.cpp fault_pm/AlarmPresentationTest.cpp
     fault_pm/GraphDlgTest.cpp fault_pm/GraphRowsToSeriesTest.cpp"
    "fault_pm/NeAlarmEventLogDlgTest.cpp fault_pm/PmRecordRowsTest.cpp fault_pm/PortPmWindowsTest.cpp
     fault_pm/PortSelectionLongTermTest.cpp fault_pm/TrapLogFilterDlgTest.cpp
     fault_pm/TrapLogViewTest.cpp fault_pm/TrapSumViewTest.cpp"
    "ne/CascadedManagementTest.cpp ne/DiagnosticDialogsTest.cpp ne/FirmwareDirect_mt.cpp
     ne/FirmwareImageTest.cpp ne/FirmwareServer_mt.cpp ne/FrameCommandsTest.cpp ne/FtpHostilePeerTest.cpp
     ne/FtpTransferTest.cpp"
    "ne/FtpTransferWorkers_mt.cpp ne/NeAutoDiscoveryDlgsTest.cpp ne/NeAutoDiscoveryServerTest.cpp
     ne/NeClockDlgTest.cpp ne/NeDlgServerTest.cpp ne/NeDlgTest.cpp ne/NeListDlgTest.cpp
     ne/NeListMenuTest.cpp"
    "ne/NePositionPageTest.cpp ne/NeRoundTripTest.cpp ne/NeSettingsDirectTest.cpp ne/NeSettingsTest.cpp
     ne/NeSnmpAccessTest.cpp ne/NeTransferDlgTest.cpp ne/NeUserAccountTest.cpp ne/ReadThenWriteTest.cpp"
    "ne/SilentNeTest.cpp ne/TraceRouteTest.cpp ne/TransferExit_mt.cpp ne/UpgradeSettingsTest.cpp"
    "platform/ControlsTest.cpp platform/DiagramTest.cpp platform/DialogTest.cpp
     platform/FrameWindowTest.cpp platform/FtpClientTest.cpp platform/FtpClient_mt.cpp
     platform/ResourcesTest.cpp platform/SoundTest.cpp"
    "platform/ThreadMessages_mt.cpp platform/TreeViewTest.cpp"
    "res/ProgramResourcesTest.cpp res/RscIdsTest.cpp"
    "server/ConfigurationVerificationTest.cpp server/DatabaseBackupTest.cpp server/ServerHostTest.cpp
     server/ServerManagementTest.cpp server/UserAdminDialogsTest.cpp server/UserAdminRulesTest.cpp
     server/UserSessionsTest.cpp"
    "snmp/SnmpAgentTest.cpp snmp/SnmpFamilyBuildTest.cpp snmp/SnmpFamilyDriver_mt.cpp
     snmp/SnmpFamilyFormsTest.cpp snmp/SnmpFamilyQueryParityTest.cpp snmp/SnmpFamilyServerParityTest.cpp
     snmp/SnmpMessageTest.cpp snmp/SnmpMgrFakeAgent_mt.cpp"
    "snmp/SnmpNeLogClockSimTest.cpp snmp/SnmpNetDrvBuildTest.cpp snmp/SnmpNetDrvLogon_mt.cpp
     snmp/SnmpNetDrvPduLogTest.cpp snmp/SnmpNetDrvPingTest.cpp snmp/SnmpNetDrvPollTest.cpp
     snmp/SnmpNetDrvReplyTest.cpp snmp/SnmpNetDrvSendTest.cpp"
    "snmp/SnmpNetDrvSilentPeer_mt.cpp snmp/SnmpNetDrvSimTest.cpp snmp/SnmpNetDrvTemplateTest.cpp
     snmp/SnmpNetDrvTrapTest.cpp snmp/SnmpNetDrvTrap_mt.cpp snmp/SnmpOidOpsTest.cpp
     snmp/SnmpRecordRoundTripTest.cpp snmp/SnmpSettingsTest.cpp"
    "snmp/SnmpTrapTest.cpp snmp/SnmpValueTest.cpp snmp/UdpSocketTest.cpp"
    "xdsl/AdslLineProfileDlgTest.cpp xdsl/AdslLineProfileRulesTest.cpp xdsl/AdslPortDlgTest.cpp
     xdsl/AdslPortListDlgTest.cpp xdsl/AdslPortListTest.cpp xdsl/BoardDlgsDirectTest.cpp
     xdsl/BoardDlgsTest.cpp xdsl/ConsistencyCheckTest.cpp"
    "xdsl/FastProvisionDlgsTest.cpp xdsl/FastProvisionListDlgTest.cpp xdsl/FastProvisionPlanTest.cpp
     xdsl/LoopResultPagesTest.cpp xdsl/LoopTestDiagnosisTest.cpp xdsl/LoopTestLogicTest.cpp
     xdsl/McastChannelProfileTest.cpp"
    "xdsl/McastServiceProfileTest.cpp xdsl/MulticastChannelRulesTest.cpp xdsl/ProfileListDirectTest.cpp
     xdsl/ProfileListDlgTest.cpp xdsl/RateStatusDlgTest.cpp xdsl/RateStatusRowsTest.cpp
     xdsl/ShdslProfileDirectTest.cpp"
    "xdsl/ShdslProfileRulesTest.cpp xdsl/ShdslProfileServerTest.cpp xdsl/SubscriberRulesTest.cpp
     xdsl/SubscriberServerTest.cpp xdsl/VcVlanSettingDlgTest.cpp xdsl/VlanLimitsTest.cpp
     xdsl/XdslProfileRulesTest.cpp xdsl/XdslProfilesServerTest.cpp"
)

# ovram_test_unity(<target> <folder>): the groups of tests/<folder>/ as the
# target's batches; its other files compile alone.
function(ovram_test_unity target folder)
  if(NOT OVRAM_TEST_UNITY)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  get_target_property(srcs ${target} SOURCES)
  set(n 0)
  foreach(group IN LISTS OVRAM_TEST_UNITY_GROUPS)
    math(EXPR n "${n} + 1")
    separate_arguments(files UNIX_COMMAND "${group}")
    foreach(f IN LISTS files)
      set(src ${CMAKE_SOURCE_DIR}/tests/${f})
      if(f MATCHES "^${folder}/" AND src IN_LIST srcs)
        set_source_files_properties(${src} TARGET_DIRECTORY ${target} PROPERTIES UNITY_GROUP g${n})
      endif()
    endforeach()
  endforeach()
endfunction()
